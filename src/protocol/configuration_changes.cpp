#include "protocol/configuration_changes.h"

#include "protocol/datagram_builder.h"
#include "text/ipv4_text.h"

#include <array>

namespace receiptnet::protocol {
namespace {

// The three address edits, in the order OK reads them.
struct AddressEdit {
    std::string EditedSettings::*text;
    std::string TPrinterInfo::*stored;
    RefusedField field;
};

constexpr std::array<AddressEdit, 3> kAddressEdits{{
    {&EditedSettings::ipAddress, &TPrinterInfo::IPAddress, RefusedField::IPAddress},
    {&EditedSettings::subnetMask, &TPrinterInfo::SubnetMask, RefusedField::SubnetMask},
    {&EditedSettings::gateway, &TPrinterInfo::Gateway, RefusedField::Gateway},
}};

bool tcpIpDiffers(const TPrinterInfo& printer, const EditedSettings& edited)
{
    if (composeIpFlags(edited.dhcp, edited.apipa, edited.ping) != printer.IPFlags)
        return true;
    for (const AddressEdit& edit : kAddressEdits)
        if (edited.*edit.text != printer.*edit.stored)
            return true;
    return false;
}

} // namespace

EditedSettings settingsOf(const TPrinterInfo& printer)
{
    const IpFlagMarks marks = ipFlagMarks(printer.IPFlags);
    return {
        .dhcp = marks.dhcp,
        .apipa = marks.apipa,
        .ping = marks.ping,
        .ipAddress = printer.IPAddress,
        .subnetMask = printer.SubnetMask,
        .gateway = printer.Gateway,
        .location = printer.Location,
        .administrator = printer.Administrator,
    };
}

std::variant<ChangeList, ChangesRefused> buildChanges(const TPrinterInfo& printer, const EditedSettings& edited)
{
    std::array<ipv4::Bytes, kAddressEdits.size()> addresses{};
    for (std::size_t i = 0; i < kAddressEdits.size(); ++i) {
        const auto parsed = ipv4::parseAsInetAton(edited.*kAddressEdits[i].text);
        if (!parsed)
            return ChangesRefused{kAddressEdits[i].field, RefusalReason::UnreadableAddress};
        addresses[i] = *parsed;
    }

    ChangeList changes;
    if (edited.location != printer.Location)
        changes.push_back(buildLocationSet(edited.location));
    if (edited.administrator != printer.Administrator)
        changes.push_back(buildAdministratorSet(edited.administrator));
    if (tcpIpDiffers(printer, edited)) {
        const auto mac = macFromHex(printer.MACAddress);
        if (!mac)
            return ChangesRefused{RefusedField::MACAddress, RefusalReason::UnknownMAC};
        changes.push_back(buildTcpIpSet({
            .mac = *mac,
            .dhcp = edited.dhcp,
            .apipa = edited.apipa,
            .ping = edited.ping,
            .address = addresses[0],
            .subnetMask = addresses[1],
            .gateway = addresses[2],
        }));
    }
    return changes;
}

} // namespace receiptnet::protocol
