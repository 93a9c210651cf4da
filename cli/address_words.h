// SPDX-License-Identifier: Apache-2.0
#pragma once

// What the command line says about a printer's new address.

#include "registry/printer_info.h"

#include <string>

namespace receiptnet::cli {

/// The warning for an address outside the subnet the printer answered on.
std::string subnetWarning(const TPrinterInfo& printer, const std::string& address);

/// The refusal of an address another printer holds, naming it by its MAC
/// address (or as another printer while that is not known) and the way out.
std::string takenRefusal(const std::string& address, const TPrinterInfo& holder);

} // namespace receiptnet::cli
