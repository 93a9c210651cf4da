#include "protocol/configuration_changes.h"

#include "protocol/datagram_builder.h"
#include "protocol/datagram_format.h"
#include "text/ipv4_text.h"

#include <array>

namespace receiptnet::protocol {
namespace {

using namespace tcp_ip;

constexpr std::uint16_t kFixedAddressFlag = kFixedAddress;   // first flag byte: the low byte
constexpr std::uint16_t kApipaFlag = kApipa << 8;            // second flag byte: the high byte
constexpr std::uint16_t kPingFlag = kPing << 8;

// The three address edits, in the order OK reads them; named as the
// dialog's labels name them.
struct AddressEdit {
    std::string EditedSettings::*text;
    std::string TPrinterInfo::*stored;
    RefusedField field;
    const char* label;
};

constexpr std::array<AddressEdit, 3> kAddressEdits{{
    {&EditedSettings::ipAddress, &TPrinterInfo::IPAddress, RefusedField::IPAddress, "Adresse IP"},
    {&EditedSettings::subnetMask, &TPrinterInfo::SubnetMask, RefusedField::SubnetMask, "Masque réseau"},
    {&EditedSettings::gateway, &TPrinterInfo::Gateway, RefusedField::Gateway, "Passerelle"},
}};

ChangesRefused unreadable(const AddressEdit& edit)
{
    // The text itself is not repeated: an edit has no length limit.
    return {edit.field, std::string("« ") + edit.label
                            + " » n'est pas une adresse IPv4 lisible : quatre nombres séparés par des points, "
                              "par exemple 192.168.1.50"};
}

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
    return {
        .dhcp = (printer.IPFlags & kFixedAddressFlag) == 0,
        .apipa = (printer.IPFlags & kApipaFlag) != 0,
        .ping = (printer.IPFlags & kPingFlag) != 0,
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
            return unreadable(kAddressEdits[i]);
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
            return ChangesRefused{RefusedField::MACAddress,
                                  "« Adresse MAC » inconnue : sans les 12 chiffres hexadécimaux de l'adresse MAC de "
                                  "l'imprimante, ses réglages TCP/IP ne peuvent pas lui être adressés"};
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
