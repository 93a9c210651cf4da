/*
 * Works out whether a configure request moves a printer to another fixed address, and words the
 * warning and the refusal that such a move can draw. movedTo gives the new address to check,
 * subnetWarning tests it against this computer's local subnets, and takenRefusal names the printer
 * that already holds it. A result of none means there is nothing to say.
 */
#include "address_checks.h"

#include "protocol/field_codec.h"

namespace receiptnet::cli {

std::optional<std::string> movedTo(const TPrinterInfo& printer, const protocol::EditedSettings& edited)
{
    // A DHCP request or an address that does not parse counts as no move. The text is rewritten
    // from its parsed bytes before it is compared with the current address.
    if (edited.dhcp)
        return std::nullopt;
    const auto bytes = protocol::parseDottedAddress(edited.ipAddress);
    if (!bytes)
        return std::nullopt;
    std::string address = protocol::dottedFromBytes(*bytes);
    if (address == printer.IP)
        return std::nullopt;
    return address;
}

std::optional<std::string> subnetWarning(const TPrinterInfo& printer, const std::string& address,
                                         const std::vector<discovery::LocalSubnet>& subnets)
{
    // No warning while the address falls in a local subnet reached through the interface the
    // printer answered on.
    if (discovery::inLocalSubnet(address, printer.LocalIP, subnets))
        return std::nullopt;
    const std::string via = printer.LocalIP.empty() || printer.LocalIP == "0.0.0.0" ? "any interface of this computer"
                                                                                     : "the interface " + printer.LocalIP;
    return address + " is outside the subnet of " + via + " that " + printer.IP
           + " answered on: print jobs will likely not reach it there";
}

std::string takenRefusal(const std::string& address, const TPrinterInfo& holder)
{
    // An empty MAC address makes the refusal read "another printer".
    const std::string who = holder.MACAddress.empty() ? "another printer" : "the printer " + holder.MACAddress;
    return address + " is already the address of " + who + "; --force gives it all the same";
}

} // namespace receiptnet::cli
