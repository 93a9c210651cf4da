// Any bytes from any sender through the receive path: the receiving rules,
// the registry, the discovery chain and the configuration exchange.
//
// Input: byte 0 picks the sender among a few addresses (so chains and
// configurations of several printers interleave); when its high bit is set,
// a configuration is started for that printer first. The rest is the datagram.

#include "protocol/configuration_sequence.h"
#include "protocol/datagram_builder.h"
#include "protocol/reply_handler.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

using namespace receiptnet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One registry for the whole run, like one window's life; bounded so a
    // long run does not measure the allocator.
    static PrinterRegistry* registry = new PrinterRegistry;
    if (registry->size() > 64) {
        delete registry;
        registry = new PrinterRegistry;
    }
    if (size == 0)
        return 0;

    const std::string sender = "10.0.0." + std::to_string(data[0] & 0x07);
    if (data[0] & 0x80) {
        TPrinterInfo& printer = registry->FindOrAddPrinter(sender, "10.0.0.254").printer;
        protocol::startConfiguration(printer, {protocol::buildLocationSet("x"), protocol::buildTcpIpSet({})});
    }
    const auto effects = protocol::handleReply(*registry, std::span(data + 1, size - 1), sender, "10.0.0.254");

    for (const auto& out : effects.sends)
        if (out.bytes.size() < protocol::kHeaderSize || out.bytes.size() > protocol::kMaxDatagramSize)
            std::abort(); // we would put a malformed datagram on the wire
    if (effects.changedRow && *effects.changedRow >= registry->size())
        std::abort();
    return 0;
}
