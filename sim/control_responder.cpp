// SPDX-License-Identifier: Apache-2.0
#include "sim/control_responder.h"

#include "protocol/datagram_builder.h"
#include "protocol/datagram_format.h"
#include "protocol/field_codec.h"
#include "protocol/received_datagram.h"
#include "protocol/tcp_ip_data.h"
#include "text/ipv4_text.h"

#include <algorithm>
#include <array>

namespace receiptnet::sim {
namespace {

using namespace protocol;

// Reply Data is laid out by datagram offsets: Data byte 0 is datagram byte 14.
std::size_t dataSizeUpTo(Field last)
{
    // Example: a field at datagram offset 20, 6 bytes wide, gives 20 + 6 - 14 = 12 bytes of Data.
    return last.offset + last.width - kHeaderSize;
}

std::span<std::uint8_t> field(ByteString& data, Field f)
{
    // Maps a field's datagram offset onto the Data buffer, which must already be long enough to
    // hold the field.
    return std::span(reinterpret_cast<std::uint8_t*>(data.data()), data.size()).subspan(f.offset - kHeaderSize, f.width);
}

void put(ByteString& data, Field f, std::span<const std::uint8_t> bytes)
{
    // Copies exactly f.width bytes, so bytes must hold at least that many.
    std::copy_n(bytes.begin(), f.width, field(data, f).begin());
}

// Versions are kept with their first wire byte in the low byte.
std::array<std::uint8_t, 2> wireOrder(std::uint16_t value)
{
    // Example: 0x0102 becomes {0x02, 0x01}.
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
}

ipv4::Bytes addressBytes(const std::string& dotted)
{
    return ipv4::parse(dotted).value_or(ipv4::Bytes{});
}

ByteString identityData(const VirtualPrinter& p)
{
    // Zero-filled and long enough to end where MACAddress ends, and the other identity fields must
    // lie within that length.
    ByteString data(dataSizeUpTo(identity::MACAddress), '\0');
    writeTextField(field(data, identity::SerialNumber), p.serialNumber);
    put(data, identity::HardwareVersion, wireOrder(p.hardwareVersion));
    put(data, identity::SoftwareVersion, wireOrder(p.softwareVersion));
    put(data, identity::MACAddress, p.mac);
    return data;
}

ByteString printerInfoData(const VirtualPrinter& p)
{
    ByteString data(dataSizeUpTo(printer_info::ModelName), '\0');
    put(data, printer_info::PrinterID, std::array{p.printerId});
    put(data, printer_info::PrinterType, std::array{p.printerType});
    put(data, printer_info::ROMVersion, std::array{p.romVersion});
    writeTextField(field(data, printer_info::ModelName), p.modelName);
    return data;
}

ByteString tcpIpData(const VirtualPrinter& p)
{
    // The address comes from configured, so a TCP/IP set's reply already shows the new address
    // while it waits for the closing mode set.
    return toByteString(encodeTcpIpData({
        .mac = p.mac,
        .flags = p.configured.IPFlags,
        .address = addressBytes(p.configured.IPAddress),
        .subnetMask = addressBytes(p.configured.SubnetMask),
        .gateway = addressBytes(p.configured.Gateway),
    }));
}

ByteString textData(const ByteString& text)
{
    // The buffer is exactly kTextData.width long, so field() fits it only when kTextData starts at
    // Data byte 0.
    ByteString data(kTextData.width, '\0');
    writeTextField(field(data, kTextData), text);
    return data;
}

ByteString locationData(const VirtualPrinter& p)
{
    return textData(p.configured.Location);
}

ByteString administratorData(const VirtualPrinter& p)
{
    return textData(p.configured.Administrator);
}

ByteString modeData(const VirtualPrinter& p)
{
    return p.modeData;
}

// The finishing queries only round off a configuration; their answers are never read.
ByteString noData(const VirtualPrinter&)
{
    return {};
}

// One row per answerable query: the command, and the function that builds its reply Data from the
// printer's settings.
struct QueryAnswer {
    Command command;
    ByteString (*data)(const VirtualPrinter&);
};

// What a query reads, which is also what a set's reply reports as now in force.
constexpr std::array kQueries{
    QueryAnswer{cmdPrinterInfo, printerInfoData},
    QueryAnswer{cmdTcpIp, tcpIpData},
    QueryAnswer{cmdLocation, locationData},
    QueryAnswer{cmdAdministrator, administratorData},
    QueryAnswer{cmdConfigMode, modeData},
    QueryAnswer{cmdFinishA, noData},
    QueryAnswer{cmdFinishB, noData},
};

void storeLocation(ControlState& printer, const ReceivedDatagram& set)
{
    printer.settings.configured.Location = set.text(kTextData);
}

void storeAdministrator(ControlState& printer, const ReceivedDatagram& set)
{
    printer.settings.configured.Administrator = set.text(kTextData);
}

// The MAC a set carries only names the printer it was meant for: it is never stored.
// The new address is reported at once but taken only at the closing mode set.
void storeTcpIp(ControlState& printer, const ReceivedDatagram& set)
{
    VirtualPrinter& p = printer.settings;
    storeTcpIpSettings(p.configured, decodeTcpIpData(set.data().first<tcp_ip::kDataSize>()));
    // Compares with the address in use, so a later set back to the current address clears a
    // pending move.
    printer.addressChangePending = p.configured.IPAddress != p.address;
}

struct SetHandling {
    Command command;
    void (*store)(ControlState&, const ReceivedDatagram&);
};

// Every command here must also have a row in kQueries, because answerSet builds each set's reply
// from that row without checking that it was found.
constexpr std::array kSets{
    SetHandling{cmdLocation, storeLocation},
    SetHandling{cmdAdministrator, storeAdministrator},
    SetHandling{cmdTcpIp, storeTcpIp},
};

template <typename Table>
auto findCommand(const Table& table, const Command& command)
{
    const auto found = std::find_if(table.begin(), table.end(), [&](const auto& row) { return row.command == command; });
    // Gives the first row whose command matches, or nullptr when none does.
    return found == table.end() ? nullptr : &*found;
}

ByteString reply(const VirtualPrinter& p, std::uint8_t kind, const Command& command, const ByteString& data)
{
    // The Data goes right after the header, over data.size() bytes there.
    ByteString datagram = buildDatagram(kind, command, data.size(), p.status);
    datagram.replace(kHeaderSize, data.size(), data);
    // A set replyLength cuts the finished datagram short or pads it with zeros. A replyLength of
    // 20 keeps only the first 20 bytes of a 30-byte reply.
    if (p.replyLength)
        datagram.resize(*p.replyLength, '\0');
    return datagram;
}

ByteString echoedData(const ReceivedDatagram& set)
{
    const auto taken = set.taken();
    // Echoes whatever followed the header in the set as taken. A set no longer than the header
    // echoes no Data.
    return taken.size() > kHeaderSize ? toByteString(taken.subspan(kHeaderSize)) : ByteString{};
}

bool isClosingModeSet(const ReceivedDatagram& set)
{
    const auto bytes = set.taken();
    // The size check keeps the read at kSecondModeByte inside the datagram.
    return bytes.size() > mode::kSecondModeByte && bytes[mode::kFirstModeByte] == mode::kClosingModeSet.first
        && bytes[mode::kSecondModeByte] == mode::kClosingModeSet.second;
}

// A printer whose status is non-zero refuses: it reports the settings it keeps.
ControlAnswer answerSet(ControlState& printer, const ReceivedDatagram& set)
{
    const Command command = set.command();
    const bool refusing = printer.settings.status != 0;
    ControlAnswer answer;
    if (command == cmdConfigMode) {
        // A mode set is always acknowledged with its own Data echoed, even by a refusing printer.
        answer.reply = reply(printer.settings, kind::SetReply, command, echoedData(set));
        if (!refusing && printer.addressChangePending && isClosingModeSet(set)) {
            // Cleared here so that a repeated closing set reports no second move.
            printer.addressChangePending = false;
            answer.newAddress = printer.settings.configured.IPAddress;
        }
        return answer;
    }
    const SetHandling* handling = findCommand(kSets, command);
    // A set for any other command goes unanswered.
    if (!handling)
        return answer;
    if (!refusing)
        handling->store(printer, set);
    // The reply reports what is now in force: the new settings when they were stored, the kept
    // ones when the printer refuses.
    answer.reply = reply(printer.settings, kind::SetReply, command, findCommand(kQueries, command)->data(printer.settings));
    return answer;
}

ControlAnswer answerQuery(const VirtualPrinter& p, const ReceivedDatagram& query)
{
    const QueryAnswer* answer = findCommand(kQueries, query.command());
    // A query for a command that has no row in kQueries goes unanswered.
    if (!answer)
        return {};
    return {reply(p, kind::QueryReply, query.command(), answer->data(p)), std::nullopt};
}

ControlAnswer answerProbe(const VirtualPrinter& p, const ReceivedDatagram& probe)
{
    if (probe.command() != cmdProbe)
        return {};
    return {reply(p, kind::ProbeReply, cmdIdentity, identityData(p)), std::nullopt};
}

} // namespace

ControlAnswer answerDatagram(ControlState& printer, std::span<const std::uint8_t> datagram)
{
    if (printer.settings.silent)
        return {};
    const ReceivedDatagram request(datagram);
    if (request.acceptance() != Acceptance::Accepted)
        return {};
    // A printer unplugged in the middle of a configuration: it answers so
    // many more datagrams of the exchange, then nothing at all.
    if (auto& left = printer.settings.condition.answersBeforeSilence) {
        // left refers into the printer's condition, so each decrement lasts. Only sets and
        // config-mode datagrams spend it, while probes and other queries are answered without
        // counting. Example: with 2 left, a TCP/IP set is answered (1 left), the closing mode set
        // is answered (0 left), and every datagram after that is dropped.
        if (*left == 0)
            return {};
        if (request.kind() == kind::Set || request.command() == cmdConfigMode)
            --*left;
    }
    switch (request.kind()) {
    case kind::Probe:
        return answerProbe(printer.settings, request);
    case kind::Query:
        return answerQuery(printer.settings, request);
    case kind::Set:
        return answerSet(printer, request);
    default: // replies, and letters no system sends, go unanswered
        return {};
    }
}

} // namespace receiptnet::sim
