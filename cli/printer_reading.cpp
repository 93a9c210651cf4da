// SPDX-License-Identifier: Apache-2.0
#include "printer_reading.h"

#include "refusal_words.h"

#include "discovery/address_range.h"
#include "discovery/discovery_session.h"
#include "net/control_channel.h"
#include "registry/printer_registry.h"

#include <QEventLoop>

#include <variant>

namespace receiptnet::cli {

// Turns broadcast off and sets a target only when the address parses as an AddressRange. On a
// parse failure the targets stay empty, which readPrinter takes as no printer.
discovery::DiscoveryPlan unicastReading(const std::string& address, std::chrono::milliseconds bound)
{
    discovery::DiscoveryPlan reading;
    reading.broadcast = false;
    const auto range = discovery::parseAddressRange(address);
    if (const auto* target = std::get_if<discovery::AddressRange>(&range))
        reading.targets = {*target};
    reading.bound = bound;
    return reading;
}

void runReading(net::ControlChannel& channel, const std::string& local)
{
    // This local loop runs until either the pass finishes or the endpoint's reception ends, so a
    // socket that fails also stops the wait.
    QEventLoop loop;
    QObject::connect(&channel, &net::ControlChannel::passFinished, &loop, &QEventLoop::quit);
    QObject::connect(&channel.endpoint(), &net::UdpEndpoint::receptionEnded, &loop, &QEventLoop::quit);
    channel.search(local);
    loop.exec();
}

std::optional<TPrinterInfo> readPrinter(const std::string& address, const std::string& local,
                                        std::chrono::milliseconds bound)
{
    const discovery::DiscoveryPlan reading = unicastReading(address, bound);
    // An address that does not parse returns none without building a channel or opening a socket.
    if (reading.targets.empty())
        return std::nullopt;
    PrinterRegistry registry;
    net::ControlChannel channel(registry, reading);
    runReading(channel, local);
    // Closes the socket before the refusals and the registry are read, so nothing more arrives
    // while they are reported.
    channel.endpoint().close();
    printRefusals(channel.takeRefusals());
    // The result is looked up by the address that was asked for; a printer that never answered has
    // no row.
    const auto row = registry.rowAt(address);
    return row ? std::optional(registry.at(*row)) : std::nullopt;
}

} // namespace receiptnet::cli
