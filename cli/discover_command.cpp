// receiptnet-cli discover: one search, the replies handled for a while, then
// the printers found, as lines or as JSON.

#include "cli_command.h"
#include "command_line.h"
#include "printer_listing.h"

#include "net/control_channel.h"
#include "net/local_addresses.h"
#include "net/socket_error.h"
#include "protocol/reply_effects.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace receiptnet::cli {

int runDiscover(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Broadcasts a probe to the printers' control port (UDP 3289) from one local address, "
        "follows every printer's replies for a while, then lists the printers found in the order "
        "they first answered.");
    const QCommandLineOption interfaceOption(
        "interface", "Local IPv4 address to search from (default: the first non-loopback address of "
                     "this computer, else 127.0.0.1; an empty text searches on all interfaces).",
        "ADDR");
    const QCommandLineOption waitOption("wait", "Seconds to listen for replies (default 2).", "SECONDS", "2");
    const QCommandLineOption jsonOption("json", "Print a JSON array with every field of each printer.");
    parser.addOptions({interfaceOption, waitOption, jsonOption});
    if (const auto exitCode = parseArguments(parser, "discover", arguments))
        return *exitCode;

    bool validWait = false;
    const double seconds = parser.value(waitOption).toDouble(&validWait);
    if (!validWait || !std::isfinite(seconds) || seconds < 0 || seconds > 24 * 3600) {
        std::fprintf(stderr, "receiptnet-cli discover: --wait needs a number of seconds\n");
        return 2;
    }
    const std::string address = parser.isSet(interfaceOption) ? parser.value(interfaceOption).toStdString()
                                                               : net::defaultSearchAddress();

    PrinterRegistry registry;
    net::ControlChannel channel(registry);
    int exitCode = 0;
    QObject::connect(&channel, &net::ControlChannel::protocolError, [] {
        std::fprintf(stderr, "%s\n", protocol::kProtocolErrorMessage.data());
    });
    QObject::connect(&channel.endpoint(), &net::UdpEndpoint::receptionEnded, [&exitCode](const QString& message) {
        std::fprintf(stderr, "%s\n", forTerminal(message.toStdString()).c_str());
        exitCode = 1;
    });

    try {
        channel.search(address);
    } catch (const net::NetworkError& error) {
        std::fprintf(stderr, "%s\n", forTerminal(error.what()).c_str());
        return 1;
    }
    QTimer::singleShot(static_cast<int>(seconds * 1000), QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    channel.endpoint().close();

    const std::string listing = parser.isSet(jsonOption) ? listingJson(registry) : listingText(registry);
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    if (registry.empty() && !parser.isSet(jsonOption))
        std::fprintf(stderr, "No printer answered from %s within %g s.\n",
                     address.empty() ? "all interfaces" : address.c_str(), seconds);
    return exitCode;
}

} // namespace receiptnet::cli
