#pragma once

// The flags: one click applies one language's texts to both windows.

#include <QString>

#include <optional>

class QWidget;

namespace receiptnet::ui {

/// The language code a flag's tag stands for: 1 is "FR", 2 is "EN"; any
/// other tag stands for none.
std::optional<QString> languageOfFlag(int tag);

/// Applies the resource named code to MainForm, then "Config_" + code to
/// ConfigForm when there is one. Throws FormTextError; when the main
/// window's resource fails, the dialog's is not applied.
void applyLanguage(QWidget& MainForm, QWidget* ConfigForm, const QString& code);

} // namespace receiptnet::ui
