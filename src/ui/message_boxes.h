// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace receiptnet::ui {

/// The caption of every message box the program shows.
inline constexpr const char* kApplicationTitle = "receiptnet";

/// The message as the error box shows it: with a full stop appended when its
/// last character sorts after "." by character code (so "refusée." and a
/// message ending in a line break stay as they are).
QString withFullStop(const QString& message);

/// The application error box: the program's title, an error icon, one OK
/// button and the message with withFullStop() applied. Modal; returns when
/// the user has closed it.
void showApplicationError(const QString& message);

/// A plain message box: the program's title, no icon, one OK button. Modal.
void showPlainMessage(QWidget* parent, const QString& text);

/// The same plain box, not shown yet, for a caller that shows it without
/// waiting for it; parent owns it.
QMessageBox* makePlainMessageBox(QWidget* parent, const QString& text);

} // namespace receiptnet::ui
