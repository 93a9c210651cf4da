// SPDX-License-Identifier: Apache-2.0
#include "protocol/configuration_changes.h"

#include "protocol/datagram_builder.h"
#include "text/ipv4_text.h"

#include <array>

namespace receiptnet::protocol {
namespace {

// The three address edits, in the order OK reads them.
struct AddressEdit {
    // Member pointer to the dotted text in PrinterSettings, read as held.*text and edited.*text.
    std::string PrinterSettings::*text;
    RefusedField field;
};

// buildChanges fills its addresses in this order and reads indexes 0, 1 and 2 as address, mask and
// gateway, so the order must not change.
constexpr std::array<AddressEdit, 3> kAddressEdits{{
    {&PrinterSettings::IPAddress, RefusedField::IPAddress},
    {&PrinterSettings::SubnetMask, RefusedField::SubnetMask},
    {&PrinterSettings::Gateway, RefusedField::Gateway},
}};

// Whether the edits change the TCP/IP group (flags, address, mask, gateway,
// compared as typed).
bool tcpIpSetSent(const PrinterSettings& held, const PrinterSettings& edited)
{
    // Texts are compared as strings, so a spelling that parses to the same address still counts as
    // a change and sends a TCP/IP set.
    if (edited.IPFlags != held.IPFlags)
        return true;
    for (const AddressEdit& edit : kAddressEdits)
        if (edited.*edit.text != held.*edit.text)
            return true;
    return false;
}

} // namespace

PrinterSettings editedSettings(const TPrinterInfo& record, const SettingEdits& edits)
{
    // Starts from the record, so every field without an edit keeps the record's value.
    PrinterSettings edited = record;
    edited.Location = edits.location.value_or(edited.Location);
    edited.Administrator = edits.administrator.value_or(edited.Administrator);
    // IPFlags is always rebuilt from the three marks, with the record's shown marks filling in any
    // that were not given, rather than copied from the record.
    const IpFlagMarks shown = ipFlagMarks(record.IPFlags);
    edited.IPFlags = composeIpFlags(edits.dhcp.value_or(shown.dhcp), edits.apipa.value_or(shown.apipa),
                                    edits.ping.value_or(shown.ping));
    edited.IPAddress = edits.address.value_or(edited.IPAddress);
    edited.SubnetMask = edits.mask.value_or(edited.SubnetMask);
    edited.Gateway = edits.gateway.value_or(edited.Gateway);
    return edited;
}

std::variant<ChangeList, ChangesRefused> buildChanges(const TPrinterInfo& printer, const PrinterSettings& edited)
{
    // All three texts must parse before anything is compared, so an unreadable gateway refuses the
    // edits even when only the location differs.
    std::array<ipv4::Bytes, kAddressEdits.size()> addresses{};
    for (std::size_t i = 0; i < kAddressEdits.size(); ++i) {
        const auto parsed = ipv4::parseAsInetAton(edited.*kAddressEdits[i].text);
        if (!parsed)
            return ChangesRefused{kAddressEdits[i].field, RefusalReason::UnreadableAddress};
        addresses[i] = *parsed;
    }

    // Push order gives Location, Administrator, then TCP/IP; planConfiguration relies on TCP/IP
    // coming last. An empty list means nothing differs and is not a refusal.
    ChangeList changes;
    if (edited.Location != printer.Location)
        changes.push_back({SettingGroup::Location, buildLocationSet(edited.Location)});
    if (edited.Administrator != printer.Administrator)
        changes.push_back({SettingGroup::Administrator, buildAdministratorSet(edited.Administrator)});
    if (tcpIpSetSent(printer, edited)) {
        // The MAC is read only when a TCP/IP set is built, so a record without a readable MAC can
        // still change its location or administrator.
        const auto mac = macFromHex(printer.MACAddress);
        if (!mac)
            return ChangesRefused{RefusedField::MACAddress, RefusalReason::UnknownMAC};
        // The set carries the marks read back from the composed flags, not the edits themselves.
        const IpFlagMarks marks = ipFlagMarks(edited.IPFlags);
        changes.push_back({SettingGroup::TcpIp, buildTcpIpSet({
            .mac = *mac,
            .dhcp = marks.dhcp,
            .apipa = marks.apipa,
            .ping = marks.ping,
            .address = addresses[0],
            .subnetMask = addresses[1],
            .gateway = addresses[2],
        })});
    }
    return changes;
}

std::variant<ConfigurationPlan, ChangesRefused> planConfiguration(const TPrinterInfo& printer,
                                                                  const SettingEdits& edits)
{
    ConfigurationPlan plan{.edited = editedSettings(printer, edits), .newAddress = std::nullopt};
    auto built = buildChanges(printer, plan.edited);
    if (const auto* refused = std::get_if<ChangesRefused>(&built))
        return *refused;
    plan.changes = std::move(std::get<ChangeList>(built));
    // A TCP/IP set is always the last change when present, so checking the back is enough.
    const bool tcpIpSent = !plan.changes.empty() && plan.changes.back().group == SettingGroup::TcpIp;
    // With DHCP marked no fixed address is named, so newAddress stays empty.
    if (tcpIpSent && !ipFlagMarks(plan.edited.IPFlags).dhcp) {
        // Readable: buildChanges refuses an address it cannot read.
        std::string address = ipv4::format(*ipv4::parseAsInetAton(plan.edited.IPAddress));
        if (address != printer.IP)
            plan.newAddress = std::move(address);
    }
    return plan;
}

} // namespace receiptnet::protocol
