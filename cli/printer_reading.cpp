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

std::optional<TPrinterInfo> readPrinter(const std::string& address, const std::string& local,
                                        std::chrono::milliseconds bound)
{
    const auto range = discovery::parseAddressRange(address);
    if (!std::holds_alternative<discovery::AddressRange>(range))
        return std::nullopt;
    discovery::DiscoveryPlan reading;
    reading.broadcast = false;
    reading.targets = {std::get<discovery::AddressRange>(range)};
    reading.bound = bound;
    PrinterRegistry registry;
    net::ControlChannel channel(registry, reading);
    QEventLoop loop;
    QObject::connect(&channel, &net::ControlChannel::passFinished, &loop, &QEventLoop::quit);
    QObject::connect(&channel.endpoint(), &net::UdpEndpoint::receptionEnded, &loop, &QEventLoop::quit);
    channel.search(local);
    loop.exec();
    channel.endpoint().close();
    printRefusals(channel.takeRefusals());
    const auto row = registry.rowAt(address);
    return row ? std::optional(registry.at(*row)) : std::nullopt;
}

} // namespace receiptnet::cli
