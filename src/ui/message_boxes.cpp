#include "ui/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace receiptnet::ui {
namespace {

void showModal(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    // The network layer separates lines with CR LF; a label wants LF alone.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, QString::fromLatin1(kApplicationTitle), shown, QMessageBox::Ok, parent);
    // Messages quote what printers and the network said: never markup.
    box.setTextFormat(Qt::PlainText);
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

} // namespace receiptnet::ui
