// SPDX-License-Identifier: Apache-2.0
#include "watch_listing.h"

#include "json_lines.h"
#include "printer_listing.h"

#include "text/cp1252.h"

namespace receiptnet::cli {
namespace {

using discovery::FieldType;
using discovery::RecordField;
using discovery::WatchEvent;

// Numbers bare, text in double quotes as it is, printer text in double quotes after
// cp1252::toTerminalLine.
std::string shownValue(const RecordField& field)
{
    switch (field.type) {
    case FieldType::Number: return field.value;
    case FieldType::Text: return "\"" + field.value + "\"";
    case FieldType::PrinterText: return "\"" + cp1252::toTerminalLine(field.value) + "\"";
    }
    // Reached only for a type outside the three cases.
    return {};
}

} // namespace

// Each line ends in a newline; Changed names the field from before and shows old -> new, Silent
// names kSilentPasses searches.
std::string watchEventText(const WatchEvent& event)
{
    switch (event.kind) {
    case WatchEvent::Kind::Added:
        return "added " + printerLine(event.printer) + "\n";
    case WatchEvent::Kind::Changed:
        return "changed " + event.key + " at " + event.printer.IP + ": " + std::string(event.before.name) + " "
               + shownValue(event.before) + " -> " + shownValue(event.after) + "\n";
    case WatchEvent::Kind::Silent:
        return "silent " + event.key + " at " + event.printer.IP + ": no answer to the last "
               + std::to_string(discovery::kSilentPasses) + " searches\n";
    }
    return {};
}

// Added and Silent carry the whole printer, Changed only key, IP, the field name through jsonKey,
// and old and new values through fieldJson.
std::string watchEventJson(const WatchEvent& event)
{
    switch (event.kind) {
    case WatchEvent::Kind::Added:
        return jsonLine({{"event", "added"}, {"printer", printerJson(event.printer)}});
    case WatchEvent::Kind::Changed:
        return jsonLine({{"event", "changed"},
                         {"key", QString::fromStdString(event.key)},
                         {"IP", QString::fromStdString(event.printer.IP)},
                         {"field", jsonKey(event.before.name)},
                         {"old", fieldJson(event.before)},
                         {"new", fieldJson(event.after)}});
    case WatchEvent::Kind::Silent:
        return jsonLine({{"event", "silent"}, {"printer", printerJson(event.printer)}});
    }
    // An empty string for a kind outside the three cases.
    return {};
}

} // namespace receiptnet::cli
