// SPDX-License-Identifier: Apache-2.0
#include "address_words.h"

namespace receiptnet::cli {

// Always returns the warning and checks no subnet itself, so only call it for an address already
// found to lie outside.
std::string subnetWarning(const TPrinterInfo& printer, const std::string& address)
{
    // An empty or all-zero LocalIP is worded as any interface of this computer, not as an address.
    const std::string via = printer.LocalIP.empty() || printer.LocalIP == "0.0.0.0" ? "any interface of this computer"
                                                                                     : "the interface " + printer.LocalIP;
    return address + " is outside the subnet of " + via + " that " + printer.IP
           + " answered on: print jobs will likely not reach it there";
}

std::string takenRefusal(const std::string& address, const TPrinterInfo& holder)
{
    // Without a known MAC address the holder is named only as another printer.
    const std::string who = holder.MACAddress.empty() ? "another printer" : "the printer " + holder.MACAddress;
    return address + " is already the address of " + who + "; --force gives it all the same";
}

} // namespace receiptnet::cli
