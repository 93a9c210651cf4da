// SPDX-License-Identifier: Apache-2.0
#pragma once

// A printer record as named fields, for listings and for telling what
// changed between two looks at the same printer.

#include "registry/printer_info.h"

#include <string>
#include <string_view>
#include <vector>

namespace receiptnet::discovery {

/// How a field's value is to be shown.
enum class FieldType {
    Text,        // our own ASCII: addresses, the MAC address
    PrinterText, // the printer's raw bytes
    Number,      // decimal digits
};

struct RecordField {
    std::string_view name; // as in the record
    FieldType type;
    std::string value;

    friend bool operator==(const RecordField&, const RecordField&) = default;
};

/// Every field discovery fills: identity first, the settings a configuration
/// can change last, as listings and exports show them.
std::vector<RecordField> recordFields(const TPrinterInfo& printer);

} // namespace receiptnet::discovery
