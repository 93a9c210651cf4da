// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QDialog>

namespace receiptnet::ui {

/// How a modal dialog ended, as QDialog::exec returns it. Callers act on
/// mrOk alone: mrIgnore means confirmed with nothing to do.
enum ModalResult : int {
    mrOk = 1,
    mrCancel = 2,
    mrIgnore = 5,
};

static_assert(int(mrOk) == int(QDialog::Accepted), "exec() of a plain accept() must read as mrOk");

} // namespace receiptnet::ui
