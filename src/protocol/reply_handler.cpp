// SPDX-License-Identifier: Apache-2.0
#include "protocol/reply_handler.h"

#include "protocol/configuration_sequence.h"
#include "protocol/datagram_builder.h"
#include "protocol/received_datagram.h"
#include "protocol/tcp_ip_data.h"

#include <functional>

namespace receiptnet::protocol {
namespace {

// Each row stores every field it owns, also from a datagram too short to
// hold them (they then read as zeros), and then asks for the next link of the
// chain, but only after a query reply: set replies during a configuration
// store their fields and stop there.

void storeIdentity(TPrinterInfo& p, const ReceivedDatagram& d)
{
    p.SerialNumber = d.text(identity::SerialNumber);
    p.HardwareVersion = d.version(identity::HardwareVersion);
    p.SoftwareVersion = d.version(identity::SoftwareVersion);
    p.MACAddress = d.mac(identity::MACAddress);
}

void storePrinterInfo(TPrinterInfo& p, const ReceivedDatagram& d)
{
    p.PrinterID = d.byte(printer_info::PrinterID);
    p.PrinterType = d.byte(printer_info::PrinterType);
    p.ROMVersion = d.byte(printer_info::ROMVersion);
    p.ModelName = d.text(printer_info::ModelName);
}

void storeTcpIp(TPrinterInfo& p, const ReceivedDatagram& d)
{
    storeTcpIpSettings(p, decodeTcpIpData(d.data().first<tcp_ip::kDataSize>()));
    // A TCP/IP reply that is not a query reply acknowledges new settings.
    if (d.kind() != kind::QueryReply)
        p.AddressChanged = true;
}

void storeLocation(TPrinterInfo& p, const ReceivedDatagram& d) { p.Location = d.text(kTextData); }
void storeAdministrator(TPrinterInfo& p, const ReceivedDatagram& d) { p.Administrator = d.text(kTextData); }

struct ChainRow {
    Command command;
    std::optional<std::uint8_t> onlyKind; // the row applies to this kind alone
    void (*store)(TPrinterInfo&, const ReceivedDatagram&);
    std::optional<Command> nextQuery; // sent after a "q" reply
    bool nextAfterAnyKind;            // ...or after any reply the row handles
};

constexpr ChainRow kChain[] = {
    {cmdIdentity, kind::ProbeReply, storeIdentity, cmdPrinterInfo, true},
    {cmdPrinterInfo, std::nullopt, storePrinterInfo, cmdTcpIp, false},
    {cmdTcpIp, std::nullopt, storeTcpIp, cmdLocation, false},
    {cmdLocation, std::nullopt, storeLocation, cmdAdministrator, false},
    {cmdAdministrator, std::nullopt, storeAdministrator, std::nullopt, false},
};

// While two printers trade addresses, two records hold one address: a reply
// that names its printer (by the MAC its Data carries) goes to that
// printer's record, any other to the record whose exchange asked at that
// address. The first record holding the address would take the other
// printer's acknowledgements and answer them with its own exchange's sets.
struct ReplyOwner {
    const ReceivedDatagram& datagram;
    std::string_view sender;

    bool operator()(const TPrinterInfo& p) const
    {
        const Command command = datagram.command();
        if (command == cmdIdentity && datagram.kind() == kind::ProbeReply)
            return p.MACAddress == datagram.mac(identity::MACAddress);
        if (command == cmdTcpIp)
            return p.MACAddress == datagram.mac(tcp_ip::MACAddress);
        return configurationRunning(p) && p.StepAddress == sender;
    }
};

} // namespace

std::vector<Command> informationChain()
{
    std::vector<Command> links;
    for (const ChainRow& row : kChain)
        links.push_back(row.command);
    return links;
}

ReplyEffects handleReply(PrinterRegistry& registry, std::span<const std::uint8_t> bytes, std::string_view sender,
                         std::string_view localAddress, ChainFollowUp followUp)
{
    ReplyEffects effects;
    const ReceivedDatagram datagram(bytes);
    switch (datagram.acceptance()) {
    case Acceptance::Dropped:
        return effects;
    case Acceptance::ProtocolError:
        effects.protocolError = true;
        return effects;
    case Acceptance::Accepted:
        break;
    }
    // A full registry still serves the printers it lists; a new sender then
    // leaves no record and gets nothing sent.
    if (!registry.accepts(sender))
        return effects;

    // By reference: the owner is asked only when two records hold the sender's
    // address, and a copy would cost every datagram an allocation.
    const ReplyOwner owner{datagram, sender};
    auto [printer, row, added] = registry.FindOrAddPrinter(sender, localAddress, std::cref(owner));
    effects.changedRow = row;
    effects.rowAdded = added;

    onConfigurationReply(registry, row, datagram, sender, effects);
    onMoveCheckReply(printer, datagram, sender);
    // Nothing but ModePacket is kept of a cmdConfigMode reply.
    const Command command = datagram.command();
    if (command == cmdConfigMode)
        return effects;

    for (const ChainRow& chainRow : kChain) {
        if (chainRow.command != command)
            continue;
        if (chainRow.onlyKind && *chainRow.onlyKind != datagram.kind())
            break;
        chainRow.store(printer, datagram);
        if (!chainRow.nextAfterAnyKind && datagram.kind() != kind::QueryReply)
            break;
        effects.chainLink = ChainLink{command, chainRow.nextQuery};
        if (chainRow.nextQuery && followUp == ChainFollowUp::Send)
            effects.sends.push_back({BuildQuery(*chainRow.nextQuery), std::string(sender)});
        break;
    }
    return effects;
}

} // namespace receiptnet::protocol
