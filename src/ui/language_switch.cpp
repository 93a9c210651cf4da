// SPDX-License-Identifier: Apache-2.0
#include "ui/language_switch.h"

#include "ui/form_texts.h"

#include <QVariant>
#include <QWidget>

namespace receiptnet::ui {
namespace {

// Dynamic Qt property on the dialog holding the last code applied, read back by languageOf.
constexpr char kLanguageProperty[] = "receiptnetLanguage";

} // namespace

std::optional<QString> languageOfFlag(int tag)
{
    switch (tag) {
    case 1:
        return QStringLiteral("FR");
    case 2:
        return QStringLiteral("EN");
    default:
        return std::nullopt;
    }
}

bool isEnglish(const QString& code)
{
    return code == QLatin1String("EN");
}

void applyLanguage(QWidget& MainForm, QWidget* ConfigForm, const QString& code)
{
    LoadFormTexts(MainForm, code);
    if (ConfigForm)
        applyDialogLanguage(*ConfigForm, code);
}

void applyDialogLanguage(QWidget& ConfigForm, const QString& code)
{
    // Resource names match regardless of case, so code "en" finds CONFIG_EN as well.
    LoadFormTexts(ConfigForm, QStringLiteral("Config_") + code);
    // Set only after LoadFormTexts returns, so a failed load keeps the earlier code; upper-cased,
    // so "en" is kept as "EN", which isEnglish then accepts.
    ConfigForm.setProperty(kLanguageProperty, code.toUpper());
}

QString languageOf(const QWidget& window)
{
    const QVariant code = window.property(kLanguageProperty);
    return code.isValid() ? code.toString() : QStringLiteral("FR");
}

} // namespace receiptnet::ui
