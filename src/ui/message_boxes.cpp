// SPDX-License-Identifier: Apache-2.0
#include "ui/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace receiptnet::ui {
namespace {

// The network layer separates lines with CR LF; a label wants LF alone.
QString withLineFeeds(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

void setUp(QMessageBox& box, QMessageBox::Icon icon, const QString& text)
{
    box.setIcon(icon);
    box.setWindowTitle(QString::fromLatin1(kApplicationTitle));
    // Messages quote what printers and the network said: never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(withLineFeeds(text));
    box.setStandardButtons(QMessageBox::Ok);
}

void showModal(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(parent);
    setUp(box, icon, text);
    box.exec();
}

} // namespace

QString withFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showApplicationError(const QString& message)
{
    showModal(QApplication::activeWindow(), QMessageBox::Critical, withFullStop(message));
}

void showPlainMessage(QWidget* parent, const QString& text)
{
    showModal(parent, QMessageBox::NoIcon, text);
}

QMessageBox* makePlainMessageBox(QWidget* parent, const QString& text)
{
    auto* box = new QMessageBox(parent);
    setUp(*box, QMessageBox::NoIcon, text);
    return box;
}

} // namespace receiptnet::ui
