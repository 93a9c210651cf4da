// SPDX-License-Identifier: Apache-2.0
#include "json_lines.h"

#include <QJsonDocument>
#include <QString>

#include <cstdio>

namespace receiptnet::cli {
namespace {

void appendEscaped(std::string& out, unsigned code)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
    out += escaped;
}

} // namespace

// Qt escapes the controls below 0x20 but writes DEL (7F) and the C1
// controls (U+0080..U+009F, two bytes C2 80..C2 9F in UTF-8) as they are;
// printer texts hold them whenever a printer sends the bytes Windows-1252
// leaves undefined. Outside strings JSON is ASCII without either, so they
// can be escaped in the written text.
std::string compactJson(const QJsonObject& object)
{
    const QByteArray written = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::string out;
    out.reserve(std::size_t(written.size()));
    for (qsizetype i = 0; i < written.size(); ++i) {
        const auto c = static_cast<unsigned char>(written[i]);
        if (c == 0x7F)
            appendEscaped(out, c);
        else if (c == 0xC2 && i + 1 < written.size() && static_cast<unsigned char>(written[i + 1]) < 0xA0)
            appendEscaped(out, static_cast<unsigned char>(written[++i]));
        else
            out += static_cast<char>(c);
    }
    return out;
}

std::string jsonLine(const QJsonObject& object)
{
    return compactJson(object) + "\n";
}

QString jsonKey(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

QJsonArray jsonTexts(const std::vector<std::string>& texts)
{
    QJsonArray array;
    for (const std::string& text : texts)
        array.append(QString::fromStdString(text));
    return array;
}

} // namespace receiptnet::cli
