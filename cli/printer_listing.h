#pragma once

#include "registry/printer_registry.h"

#include "discovery/record_fields.h"

#include <string>
#include <vector>

namespace receiptnet::cli {

/// One line per printer: its row caption, then its main fields.
std::string listingText(const PrinterRegistry& registry);

/// A JSON array, one object per printer, with every field discovery fills,
/// named as in the record, printer texts decoded as Windows-1252, and
/// "Complete": whether the printer answered every query of its chain
/// (complete holds one flag per row).
std::string listingJson(const PrinterRegistry& registry, const std::vector<bool>& complete);

/// A printer's line of listingText, without the line feed.
std::string printerLine(const TPrinterInfo& printer);

/// A printer's object of listingJson, without "Complete".
std::string printerJson(const TPrinterInfo& printer);

/// A field's value as JSON: a number, or a string with every control escaped.
std::string fieldJson(const discovery::RecordField& field);

/// UTF-8 text as a JSON string, every control escaped.
std::string jsonString(const std::string& utf8);

} // namespace receiptnet::cli
