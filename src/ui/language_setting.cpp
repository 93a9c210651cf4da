// SPDX-License-Identifier: Apache-2.0
#include "ui/language_setting.h"

#include "ui/language_switch.h"

#include <QSettings>

namespace receiptnet::ui {
namespace {

constexpr char kLanguageKey[] = "language";

QSettings settings()
{
    return QSettings(QStringLiteral("receiptnet"), QStringLiteral("receiptnet"));
}

} // namespace

std::optional<QString> savedLanguage()
{
    const QString code = settings().value(kLanguageKey).toString();
    // Only a language a flag offers: the file is the user's to edit.
    for (int tag = 1; const auto offered = languageOfFlag(tag); ++tag)
        if (*offered == code)
            return code;
    return std::nullopt;
}

void saveLanguage(const QString& code)
{
    settings().setValue(kLanguageKey, code);
}

} // namespace receiptnet::ui
