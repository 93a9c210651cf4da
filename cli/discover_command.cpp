// SPDX-License-Identifier: Apache-2.0
// receiptnet-cli discover: a search that ends once the list is complete,
// then the printers found, as lines or as JSON; or, watching, the changes.

#include "cli_command.h"
#include "command_line.h"
#include "discovery_options.h"
#include "discovery_passes.h"
#include "status_options.h"

#include "net/local_addresses.h"
#include "text/ipv4_text.h"

#include <QCommandLineParser>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace receiptnet::cli {

// Each refused value (unreadable --wait, bad --interface, --target, --rate, --quiet or --watch, or
// a clashing pair of options) ends the command with exit code 2 and one "receiptnet-cli discover:"
// line on standard error. Otherwise the command's exit code is whatever runDiscoveryPasses returns
// for the request.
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
    // The default bound in seconds, as text, serves both as --wait's help wording and as its
    // default value, so the two cannot disagree.
    const QString defaultWait = QString::number(std::chrono::duration<double>(discovery::kDefaultBound).count());
    const QCommandLineOption waitOption(
        "wait",
        "Seconds to search at most (default " + defaultWait
            + ", plus the time a --target sweep takes at its rate); the search ends sooner once the list is complete.",
        "SECONDS", defaultWait);
    const QCommandLineOption jsonOption(
        "json", "Print a JSON array with every field of each printer and whether it answered every query.");
    const QCommandLineOption csvOption(
        "csv", "Print the same fields as --json as CSV (RFC 4180, a header line, UTF-8 after a byte-order mark, "
               "which spreadsheets need to show accents right), for a spreadsheet.");
    const QCommandLineOption noMarkOption("no-bom", "With --csv: no byte-order mark before the header line.");
    const QCommandLineOption statusOption(
        "status", "Ask every printer found for its real-time status (as status does) and add its columns; "
                  "--port, --timeout and --at-once say how. The exit code is then status's.");
    parser.addOptions({interfaceOption, waitOption, jsonOption, csvOption, noMarkOption, statusOption});
    const DiscoveryOptions discoveryOptions;
    discoveryOptions.addTo(parser);
    const StatusOptions statusOptions;
    statusOptions.addTo(parser);
    // A bare --watch would make the parser demand a value. withWatchValues first rewrites the
    // arguments so a --watch without a number carries the default one.
    if (const auto exitCode = parseArguments(parser, "discover", withWatchValues(arguments)))
        return *exitCode;

    DiscoveryRequest request;
    request.json = parser.isSet(jsonOption);
    request.csv = parser.isSet(csvOption);
    // The byte-order mark is on unless --no-bom is given; without --csv the flag is still read but
    // has nothing to act on.
    request.byteOrderMark = !parser.isSet(noMarkOption);
    try {
        const double seconds = readSeconds(parser, waitOption, kSearchWait);
        // An unset --interface takes the computer's default search address, while an explicitly
        // empty one stays empty and means all interfaces. The empty text skips the IPv4 check
        // below.
        request.localAddress = parser.isSet(interfaceOption) ? parser.value(interfaceOption).toStdString()
                                                             : net::defaultSearchAddress();
        if (!request.localAddress.empty() && !ipv4::parse(request.localAddress))
            throw std::invalid_argument("--interface needs a dotted IPv4 address, not \"" + request.localAddress
                                        + "\"");
        // Passing whether --wait was set lets plan add a target sweep's duration only to the
        // default wait, never to a wait the user chose.
        request.plan = discoveryOptions.plan(parser, seconds, parser.isSet(waitOption));
        request.watchSeconds = discoveryOptions.watchSeconds(parser);
        // --csv writes a one-shot table, so it is refused next to a JSON array or the change lines
        // of --watch.
        if (request.csv && (request.json || request.watchSeconds))
            throw std::invalid_argument("--csv goes with neither --json nor --watch");
        if (parser.isSet(statusOption)) {
            if (request.watchSeconds)
                throw std::invalid_argument("--status does not go with --watch");
            // The status question is read only when --status is set and not watching, so its
            // options' values are not checked otherwise.
            request.status = statusOptions.ask(parser);
        }
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "receiptnet-cli discover: %s\n", error.what());
        return 2;
    }
    return runDiscoveryPasses(request);
}

} // namespace receiptnet::cli
