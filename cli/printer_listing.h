#pragma once

#include "registry/printer_registry.h"

#include <string>

namespace receiptnet::cli {

/// One line per printer: its row caption, then its main fields.
std::string listingText(const PrinterRegistry& registry);

/// A JSON array, one object per printer, with every field discovery fills,
/// named as in the record; printer texts decoded as Windows-1252.
std::string listingJson(const PrinterRegistry& registry);

} // namespace receiptnet::cli
