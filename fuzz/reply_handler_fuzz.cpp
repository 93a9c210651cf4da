// SPDX-License-Identifier: Apache-2.0
// Any bytes from any sender through the receive path: the receiving rules,
// the registry, the discovery chain and the configuration exchange.
//
// Input: byte 0 picks the sender among a few addresses (so chains and
// configurations of several printers interleave); when its high bit is set,
// a configuration is started for that printer first. The rest is the datagram.
//
// Beyond not crashing, the handler must keep what a hostile sender cannot
// break: a wrong signature changes nothing, a non-zero status registers
// nothing and sends nothing, and every send goes to the sender on the
// control port, well formed.

#include "protocol/configuration_sequence.h"
#include "protocol/datagram_builder.h"
#include "protocol/reply_handler.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

using namespace receiptnet;

namespace {

// Every field of every record, so that any change shows.
std::string snapshot(const PrinterRegistry& registry)
{
    std::string out;
    const auto field = [&out](const auto& value) {
        out += value;
        out += '\x1F';
    };
    for (std::size_t row = 0; row < registry.size(); ++row) {
        const TPrinterInfo& p = registry.at(row);
        for (const std::string* text : {&p.LocalIP, &p.IP, &p.SerialNumber, &p.MACAddress, &p.ModelName, &p.IPAddress,
                                        &p.SubnetMask, &p.Gateway, &p.Location, &p.Administrator, &p.ModePacket})
            field(*text);
        for (const long number : {long(p.HardwareVersion), long(p.SoftwareVersion), long(p.PrinterID),
                                  long(p.PrinterType), long(p.ROMVersion), long(p.IPFlags), long(p.ConfigStep),
                                  long(p.ChangeIndex), long(p.AddressChanged)})
            field(std::to_string(number));
        if (p.PendingChanges)
            for (const SettingChange& change : *p.PendingChanges)
                field(change.datagram);
        out += '\x1E';
    }
    return out;
}

// The datagram as the receiving rules see it: its first 270 bytes, zero-filled.
std::uint8_t byteAt(std::span<const std::uint8_t> datagram, std::size_t offset)
{
    return offset < datagram.size() ? datagram[offset] : 0;
}

bool hasSignature(std::span<const std::uint8_t> datagram)
{
    for (std::size_t i = 0; i < protocol::kSignature.size(); ++i)
        if (byteAt(datagram, protocol::kSignatureOffset + i) != std::uint8_t(protocol::kSignature[i]))
            return false;
    return true;
}

bool hasNonZeroStatus(std::span<const std::uint8_t> datagram)
{
    return byteAt(datagram, protocol::kStatusOffset) != 0 || byteAt(datagram, protocol::kStatusOffset + 1) != 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One registry for the whole run, like one window's life; bounded so a
    // long run does not measure the allocator.
    static auto registry = std::make_unique<PrinterRegistry>();
    if (registry->size() > 64)
        registry = std::make_unique<PrinterRegistry>();
    if (size == 0)
        return 0;

    const std::string sender = "10.0.0." + std::to_string(data[0] & 0x07);
    if (data[0] & 0x80) {
        TPrinterInfo& printer = registry->FindOrAddPrinter(sender, "10.0.0.254").printer;
        protocol::startConfiguration(printer, {{SettingGroup::Location, protocol::buildLocationSet("x")},
                                               {SettingGroup::TcpIp, protocol::buildTcpIpSet({})}});
    }
    const std::span<const std::uint8_t> datagram(data + 1, size - 1);
    const std::string before = snapshot(*registry);
    const std::size_t rowsBefore = registry->size();
    const auto effects = protocol::handleReply(*registry, datagram, sender, "10.0.0.254");

    if (!hasSignature(datagram)) {
        if (!effects.sends.empty() || effects.protocolError || effects.changedRow || snapshot(*registry) != before)
            std::abort(); // a datagram that is not the protocol's left a trace
    } else if (hasNonZeroStatus(datagram)) {
        if (!effects.protocolError || !effects.sends.empty() || effects.changedRow || registry->size() != rowsBefore)
            std::abort(); // a refusal registered its sender or went on
    }
    for (const auto& out : effects.sends) {
        if (out.bytes.size() < protocol::kHeaderSize || out.bytes.size() > protocol::kMaxDatagramSize)
            std::abort(); // we would put a malformed datagram on the wire
        if (out.address != sender || out.port != protocol::kControlPort)
            std::abort(); // a reply steered our datagram elsewhere
    }
    if (effects.changedRow && *effects.changedRow >= registry->size())
        std::abort();
    return 0;
}
