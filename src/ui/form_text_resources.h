// SPDX-License-Identifier: Apache-2.0
#pragma once

// The four form text resources built into the program: FR and EN for the
// main window, CONFIG_FR and CONFIG_EN for the configuration dialog.

#include <QByteArray>
#include <QString>

#include <optional>

namespace receiptnet::ui {

/// The bytes of the built-in resource of that name, matched without regard
/// to letter case ("Config_FR" finds CONFIG_FR); nothing when there is none.
std::optional<QByteArray> findFormTextResource(const QString& name);

} // namespace receiptnet::ui
