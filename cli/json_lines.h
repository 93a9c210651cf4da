// SPDX-License-Identifier: Apache-2.0
#pragma once

// JSON as the commands print it: objects Qt Core writes, one compact object
// a line, so that line tools (grep, head, a shell's read) take one record at
// a time.

#include <QJsonArray>
#include <QJsonObject>

#include <string>
#include <string_view>
#include <vector>

namespace receiptnet::cli {

/// The object as one line of compact JSON, without the line feed. Every
/// control is escaped, those Qt writes as they are (DEL and the C1 range)
/// too, so that no printer text can drive the terminal it is shown on.
std::string compactJson(const QJsonObject& object);

/// compactJson with its line feed.
std::string jsonLine(const QJsonObject& object);

/// A name as a JSON key.
QString jsonKey(std::string_view name);

/// UTF-8 texts as a JSON array of strings.
QJsonArray jsonTexts(const std::vector<std::string>& texts);

} // namespace receiptnet::cli
