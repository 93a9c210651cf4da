// SPDX-License-Identifier: Apache-2.0
#pragma once

// The words of the box that stops the configuration dialog's OK.

#include "protocol/configuration_changes.h"

#include <QString>

namespace receiptnet::ui {

/// The refusal in the dialog's language ("EN" for English, French for any
/// other code), naming the field by fieldCaption: the dialog's own label for
/// it, which the language switch already translates.
QString changeRefusalText(protocol::RefusalReason reason, const QString& fieldCaption, const QString& language);

} // namespace receiptnet::ui
