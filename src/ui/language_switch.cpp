#include "ui/language_switch.h"

#include "ui/form_texts.h"

namespace receiptnet::ui {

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

void applyLanguage(QWidget& MainForm, QWidget* ConfigForm, const QString& code)
{
    LoadFormTexts(MainForm, code);
    if (ConfigForm)
        LoadFormTexts(*ConfigForm, QStringLiteral("Config_") + code);
}

} // namespace receiptnet::ui
