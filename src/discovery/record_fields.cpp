// SPDX-License-Identifier: Apache-2.0
#include "discovery/record_fields.h"

#include "registry/version_text.h"

namespace receiptnet::discovery {

// Values are copied into owned strings, and the names point at string literals, so the result
// stays valid after p is gone.
std::vector<RecordField> recordFields(const TPrinterInfo& p)
{
    // Renders a Number field as plain decimal digits, with no padding or grouping.
    const auto number = [](unsigned value) { return std::to_string(value); };
    // WatchDiff compares two records field by field at the same index, so every record must come
    // from here in this one order; inserting or moving an entry also changes what listings and
    // exports show.
    return {
        {"LocalIP", FieldType::Text, p.LocalIP},
        {"IP", FieldType::Text, p.IP},
        {"SerialNumber", FieldType::PrinterText, p.SerialNumber},
        // As people read them ("2.10"), not as the datagram carries them.
        {"HardwareVersion", FieldType::Text, versionText(p.HardwareVersion)},
        {"SoftwareVersion", FieldType::Text, versionText(p.SoftwareVersion)},
        {"MACAddress", FieldType::Text, p.MACAddress},
        {"PrinterID", FieldType::Number, number(p.PrinterID)},
        {"PrinterType", FieldType::Number, number(p.PrinterType)},
        {"ROMVersion", FieldType::Number, number(p.ROMVersion)},
        {"ModelName", FieldType::PrinterText, p.ModelName},
        {"IPFlags", FieldType::Number, number(p.IPFlags)},
        {"IPAddress", FieldType::Text, p.IPAddress},
        {"SubnetMask", FieldType::Text, p.SubnetMask},
        {"Gateway", FieldType::Text, p.Gateway},
        {"Location", FieldType::PrinterText, p.Location},
        {"Administrator", FieldType::PrinterText, p.Administrator},
    };
}

} // namespace receiptnet::discovery
