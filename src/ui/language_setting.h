// SPDX-License-Identifier: Apache-2.0
#pragma once

// The language chosen with the flags, kept for the next start where the
// desktop keeps programs' settings ($XDG_CONFIG_HOME/receiptnet/).

#include <QString>

#include <optional>

namespace receiptnet::ui {

/// The language code kept from an earlier run: "FR" or "EN"; none when
/// nothing (or nothing the flags offer) is kept.
std::optional<QString> savedLanguage();

/// Keeps code for the next start.
void saveLanguage(const QString& code);

} // namespace receiptnet::ui
