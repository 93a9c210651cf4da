// SPDX-License-Identifier: Apache-2.0
#include "ui/form_text_property.h"

#include "ui/form_text_error.h"
#include "ui/form_text_format.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace receiptnet::ui {

namespace {

bool isMemo(const QWidget& w)
{
    return qobject_cast<const QPlainTextEdit*>(&w) || qobject_cast<const QTextEdit*>(&w);
}

// A label that shows a picture stands for an image, which has no caption.
bool hasCaption(const QWidget& w)
{
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        return label->pixmap().isNull();
    return qobject_cast<const QAbstractButton*>(&w) || w.isWindow();
}

bool sameName(const QString& part, const char* name)
{
    return part.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The name an error gives a component: its own, or its kind when it has none.
QString componentName(const QWidget& w)
{
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
}

[[noreturn]] void propertyError(const QWidget& component, const QString& path, const QString& inner)
{
    const QString message = QStringLiteral("Erreur lors de la lecture de %1%2%3: %4")
                                .arg(componentName(component), QString(QChar(form_text::kPathSeparator)),
                                     path, inner);
    throw FormTextError(message.toStdString());
}

// Each line of a memo ends in a line break, the last one too: the memo then
// holds what its layout gives it, and a print of it ends its last line.
QString memoText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    return text;
}

void setMemoText(QWidget& memo, const QString& text)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&memo))
        plain->setPlainText(text);
    else
        qobject_cast<QTextEdit*>(&memo)->setPlainText(text);
}

void setCaption(QWidget& w, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(&w)) {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&w)) {
        button->setText(text);
    } else {
        w.setWindowTitle(text);
    }
}

} // namespace

FormTextProperty FormTextProperty::resolve(QWidget& component, const QString& path)
{
    const QStringList parts = path.split(QChar(form_text::kPathSeparator));
    const auto unknown = [&](const QString& part) {
        propertyError(component, path, QStringLiteral("La propriété %1 n'existe pas").arg(part));
    };
    // The only sub-object a resource can reach is a memo's line list.
    bool inMemoLines = false;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (inMemoLines || !sameName(parts[i], "Lines") || !isMemo(component))
            unknown(parts[i]);
        inMemoLines = true;
    }
    const QString& last = parts.back();
    if (inMemoLines && sameName(last, "Strings"))
        return {component, path, Kind::MemoLines};
    if (!inMemoLines && sameName(last, "Caption") && hasCaption(component))
        return {component, path, Kind::Caption};
    unknown(last);
    Q_UNREACHABLE();
}

void FormTextProperty::set(const FormTextValue& value) const
{
    switch (FKind) {
    case Kind::Caption:
        if (const auto* text = std::get_if<QString>(&value))
            return setCaption(*FComponent, *text);
        break;
    case Kind::MemoLines:
        if (const auto* lines = std::get_if<QStringList>(&value))
            return setMemoText(*FComponent, memoText(*lines));
        break;
    }
    fail(QString::fromUtf8(form_text_messages::kInvalidValue));
}

void FormTextProperty::fail(const QString& innerMessage) const
{
    propertyError(*FComponent, FPath, innerMessage);
}

} // namespace receiptnet::ui
