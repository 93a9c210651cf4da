// SPDX-License-Identifier: Apache-2.0
#pragma once

// The flags: one click applies one language's texts to both windows.

#include <QString>

#include <optional>

class QWidget;

namespace receiptnet::ui {

/// The language code a flag's tag stands for: 1 is "FR", 2 is "EN"; any
/// other tag stands for none.
std::optional<QString> languageOfFlag(int tag);

/// Whether the words a window puts together itself are English: "EN";
/// any other code is French, the language the windows are laid out in.
bool isEnglish(const QString& code);

/// Applies the resource named code to MainForm, then "Config_" + code to
/// ConfigForm when there is one. Throws FormTextError; when the main
/// window's resource fails, the dialog's is not applied.
void applyLanguage(QWidget& MainForm, QWidget* ConfigForm, const QString& code);

/// Applies "Config_" + code to the configuration dialog and remembers code
/// there, for the words the dialog puts together itself.
void applyDialogLanguage(QWidget& ConfigForm, const QString& code);

/// The language code last applied to the window: "FR" before any, as the
/// windows are laid out in French.
QString languageOf(const QWidget& window);

} // namespace receiptnet::ui
