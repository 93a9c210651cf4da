#pragma once

#include "text/byte_string.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace receiptnet {

/// Everything known about one printer address that has answered. A plain bag
/// of fields: discovery fills them, the configuration sequence keeps its
/// progress here, the windows read them. Texts are the printer's raw bytes.
/// The field order is the one the windows and exports rely on.
struct TPrinterInfo {
    std::string LocalIP; // our interface address the printer was found through
    std::string IP;      // the printer's address: the registry key; change it only through PrinterRegistry
    ByteString SerialNumber;
    std::uint16_t HardwareVersion = 0; // low byte major, high byte minor
    std::uint16_t SoftwareVersion = 0;
    std::string MACAddress; // twelve upper-case hex digits
    std::uint8_t PrinterID = 0;
    std::uint8_t PrinterType = 0;
    std::uint8_t ROMVersion = 0;
    ByteString ModelName;
    std::uint16_t IPFlags = 0; // low byte the first flag byte, high byte the second
    std::string IPAddress;
    std::string SubnetMask;
    std::string Gateway;
    ByteString Location;
    ByteString Administrator;
    std::optional<std::vector<ByteString>> PendingChanges; // set datagrams of a running configuration
    std::int32_t ConfigStep = 0;
    std::int32_t ChangeIndex = 0;
    ByteString ModePacket;
    bool AddressChanged = false;
    // The closing mode set of the latest sequence has been acknowledged: the
    // one fact of the exchange's progress the fields above cannot show, since
    // a sequence without a move stays in step 5 before and after it.
    bool closingAcknowledged = false;
};

} // namespace receiptnet
