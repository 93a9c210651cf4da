// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "text/byte_string.h"

#include <cstdint>
#include <string>

namespace receiptnet {

/// The settings a printer's configuration can change, as the printer holds
/// them and as a configuration asks for them: what its record keeps, what the
/// dialog and the command line hand to the configuration, what a simulated
/// printer answers with. The members keep the record's names, so that a
/// record reads them as its own fields.
struct PrinterSettings {
    std::uint16_t IPFlags = 0; // low byte the first flag byte, high byte the second
    std::string IPAddress;     // dotted
    std::string SubnetMask;
    std::string Gateway;
    ByteString Location; // the printer's 8-bit bytes
    ByteString Administrator;

    friend bool operator==(const PrinterSettings&, const PrinterSettings&) = default;
};

} // namespace receiptnet
