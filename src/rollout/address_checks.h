// SPDX-License-Identifier: Apache-2.0
#pragma once

// Checks on the address a printer is about to be given, before anything is
// sent: one outside the subnet of the interface the printer answered on is
// likely a typing error (print jobs would not reach it), one that another
// printer already holds makes two printers fight over it.

#include "discovery/local_subnets.h"
#include "registry/printer_info.h"
#include "registry/printer_settings.h"

#include <optional>
#include <string>
#include <vector>

namespace receiptnet::rollout {

/// Whether the record holds the TCP/IP settings the edits asked for (flags,
/// address, mask and gateway), as a printer's answer at its new address fills it.
bool holdsTcpIp(const TPrinterInfo& printer, const PrinterSettings& asked);

/// Whether the address lies outside the subnet of the interface the printer answered on.
bool outsideSubnet(const TPrinterInfo& printer, const std::string& address,
                   const std::vector<discovery::LocalSubnet>& subnets);

} // namespace receiptnet::rollout
