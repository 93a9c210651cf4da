#include "discovery/record_fields.h"

namespace receiptnet::discovery {

std::vector<RecordField> recordFields(const TPrinterInfo& p)
{
    const auto number = [](unsigned value) { return std::to_string(value); };
    return {
        {"LocalIP", FieldType::Text, p.LocalIP},
        {"IP", FieldType::Text, p.IP},
        {"SerialNumber", FieldType::PrinterText, p.SerialNumber},
        {"HardwareVersion", FieldType::Number, number(p.HardwareVersion)},
        {"SoftwareVersion", FieldType::Number, number(p.SoftwareVersion)},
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
