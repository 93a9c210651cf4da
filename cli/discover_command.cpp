// receiptnet-cli discover: a search that ends once the list is complete,
// then the printers found, as lines or as JSON; or, watching, the changes.

#include "cli_command.h"
#include "command_line.h"
#include "discovery_options.h"
#include "discovery_passes.h"

#include "net/local_addresses.h"
#include "text/ipv4_text.h"

#include <QCommandLineParser>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace receiptnet::cli {

int runDiscover(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Broadcasts a probe to the printers' control port (UDP 3289) from one local address, "
        "follows every printer's replies until each has answered its last query and nothing new "
        "comes, then lists the printers found in the order they first answered.");
    const QCommandLineOption interfaceOption(
        "interface", "Local IPv4 address to search from (default: the first non-loopback address of "
                     "this computer, else 127.0.0.1; an empty text searches on all interfaces).",
        "ADDR");
    const QString defaultWait = QString::number(std::chrono::duration<double>(discovery::kDefaultBound).count());
    const QCommandLineOption waitOption(
        "wait",
        "Seconds to search at most (default " + defaultWait
            + ", plus the time a --target sweep takes at its rate); the search ends sooner once the list is complete.",
        "SECONDS", defaultWait);
    const QCommandLineOption jsonOption(
        "json", "Print a JSON array with every field of each printer and whether it answered every query.");
    const QCommandLineOption csvOption(
        "csv", "Print the same fields as --json as CSV (RFC 4180, a header line, UTF-8), for a spreadsheet.");
    parser.addOptions({interfaceOption, waitOption, jsonOption, csvOption});
    const DiscoveryOptions discoveryOptions;
    discoveryOptions.addTo(parser);
    if (const auto exitCode = parseArguments(parser, "discover", withWatchValues(arguments)))
        return *exitCode;

    bool validWait = false;
    const double seconds = parser.value(waitOption).toDouble(&validWait);
    if (!validWait || !std::isfinite(seconds) || seconds < 0 || seconds > 24 * 3600) {
        std::fprintf(stderr, "receiptnet-cli discover: --wait needs a number of seconds\n");
        return 2;
    }
    DiscoveryRequest request;
    request.localAddress = parser.isSet(interfaceOption) ? parser.value(interfaceOption).toStdString()
                                                         : net::defaultSearchAddress();
    if (!request.localAddress.empty() && !ipv4::parse(request.localAddress)) {
        std::fprintf(stderr, "receiptnet-cli discover: --interface needs a dotted IPv4 address, not \"%s\"\n",
                     request.localAddress.c_str());
        return 2;
    }
    request.json = parser.isSet(jsonOption);
    request.csv = parser.isSet(csvOption);
    try {
        request.plan = discoveryOptions.plan(parser, seconds, parser.isSet(waitOption));
        request.watchSeconds = discoveryOptions.watchSeconds(parser);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "receiptnet-cli discover: %s\n", error.what());
        return 2;
    }
    if (request.csv && (request.json || request.watchSeconds)) {
        std::fprintf(stderr, "receiptnet-cli discover: --csv goes with neither --json nor --watch\n");
        return 2;
    }
    return runDiscoveryPasses(request);
}

} // namespace receiptnet::cli
