// SPDX-License-Identifier: Apache-2.0
#pragma once

// What the identity page tells of a printer, from its record.

#include "printing/identity_page.h"
#include "registry/printer_info.h"

#include <vector>

namespace receiptnet::cli {

/// Model, MAC address, serial number, address, mask, gateway, location,
/// administrator and the flags as the dialog's check marks, as the printer
/// told them.
std::vector<printing::IdentityLine> identityLines(const TPrinterInfo& printer);

} // namespace receiptnet::cli
