// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "registry/exchange_state.h"
#include "registry/printer_settings.h"
#include "text/byte_string.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace receiptnet {

/// Everything known about one printer address that has answered. A plain bag
/// of fields: discovery fills them, the configuration sequence keeps its
/// progress here, the windows read them. Texts are the printer's raw bytes.
/// The settings a configuration can change come from PrinterSettings and
/// read as the record's own fields (printer.IPAddress); where settings are
/// asked for, a record gives those it holds. Listings and exports follow
/// recordFields' order, not the order of declaration.
struct TPrinterInfo : PrinterSettings {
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
    std::optional<std::vector<SettingChange>> PendingChanges; // set datagrams of a running configuration
    std::int32_t ConfigStep = 0;
    std::int32_t ChangeIndex = 0;
    ByteString ModePacket;
    bool AddressChanged = false;
    // The closing mode set of the latest sequence has been acknowledged: the
    // one fact of the exchange's progress the fields above cannot show, since
    // a sequence without a move stays in step 5 before and after it.
    bool closingAcknowledged = false;
    Awaited AwaitedReply = Awaited::Nothing;
    MoveCheck moveCheck = MoveCheck::None;
    // What the exchange sent for the step now awaiting its reply, and where:
    // a step whose datagram or reply the network lost is sent again as it
    // was, so a repeated set carries the same settings. Empty once nothing
    // is awaited.
    std::vector<ByteString> StepDatagrams;
    std::string StepAddress;
};

} // namespace receiptnet
