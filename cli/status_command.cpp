// SPDX-License-Identifier: Apache-2.0
// receiptnet-cli status: why printers do not print, from their own
// real-time status answers on the raw print port; one printer told bit by
// bit, many (a store's) one row each.

#include "cli_command.h"
#include "command_line.h"
#include "discovery_options.h"
#include "discovery_passes.h"
#include "json_lines.h"
#include "printer_listing.h"
#include "seconds_option.h"
#include "status_columns.h"
#include "status_options.h"

#include "net/local_addresses.h"
#include "net/status_survey.h"
#include "text/ipv4_text.h"

#include <QCommandLineParser>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace receiptnet::cli {
namespace {

// Program name put before the messages of a failed connection (networkFailureLine) and of refused
// arguments (requestOrRefusal).
constexpr const char* kName = "receiptnet-cli status";

// Addresses asked in one run at most: a /16, as a --target sweep at the
// default rate; every address costs a connection attempt.
constexpr std::uint64_t kMostAddresses = discovery::kLargestRangeAtDefaultRate;

// What the command line asks.
struct StatusRequest {
    std::vector<std::string> printers; // the addresses given, ranges spelt out, in their order
    bool oneGiven = false;             // a single --printer ADDR: told bit by bit
    // all and printers exclude each other, since readRequest refuses both and neither; with all
    // set, only search is filled and runStatus hands it to the discovery passes.
    bool all = false;
    DiscoveryRequest search{};         // with all
    StatusAsk ask{};
    bool json = false;
    // json and csv are never both set, because readRequest refuses the pair.
    bool csv = false;
    bool byteOrderMark = true;
};

// The command's options, built once in runStatus; port, timeout and at-once come from
// StatusOptions, which discover --status shares.
struct Options {
    QCommandLineOption printer{"printer",
                               "A printer's dotted IPv4 address, or a block (ADDR/PREFIX) or range (FIRST-LAST) of "
                               "them; may be given again.",
                               "ADDR"};
    QCommandLineOption all{"all", "Every printer a search finds on the interface (as discover), with its inventory columns."};
    QCommandLineOption interfaceAddress{
        "interface", "With --all: local IPv4 address to search from (default: the first non-loopback address).",
        "ADDR"};
    QCommandLineOption wait{"wait", "With --all: seconds to search at most (default 2).", "SECONDS", "2"};
    QCommandLineOption json{"json", "One JSON object per printer (with --all, discover's JSON array)."};
    QCommandLineOption csv{"csv", "CSV: a header line (after UTF-8's byte-order mark), then a line per printer."};
    QCommandLineOption noMark{"no-bom", "With --csv: no byte-order mark before the header line."};
    StatusOptions status;

    void addTo(QCommandLineParser& parser) const
    {
        parser.addOptions({printer, all, interfaceAddress, wait, json, csv, noMark});
        status.addTo(parser);
    }
};

std::vector<std::string> addressesOf(const QStringList& texts)
{
    std::vector<std::string> out;
    std::uint64_t total = 0;
    for (const QString& text : texts) {
        const auto parsed = discovery::parseAddressRange(text.toStdString());
        if (const auto* refused = std::get_if<discovery::RangeRefused>(&parsed))
            throw std::invalid_argument("--printer: " + rangeRefusalWords(*refused));
        const auto range = std::get<discovery::AddressRange>(parsed);
        // The total is checked before the range is spelt out, so an oversized range never fills
        // the vector.
        total += range.size();
        if (total > kMostAddresses)
            throw std::invalid_argument("--printer names more than " + std::to_string(kMostAddresses) + " addresses");
        for (std::uint64_t address = range.first; address <= range.last; ++address)
            out.push_back(ipv4::format(ipv4::fromHostOrder(std::uint32_t(address))));
    }
    return out;
}

// Throws std::invalid_argument with the user's message on a refused value or combination; the
// status options are read first, so their refusals come before the others.
StatusRequest readRequest(const QCommandLineParser& parser, const Options& options)
{
    StatusRequest request;
    request.ask = options.status.ask(parser);
    request.json = parser.isSet(options.json);
    request.csv = parser.isSet(options.csv);
    request.byteOrderMark = !parser.isSet(options.noMark);
    if (request.json && request.csv)
        throw std::invalid_argument("--json and --csv do not go together");
    request.all = parser.isSet(options.all);
    const QStringList given = parser.values(options.printer);
    // Exactly one of --all and --printer: both given or neither is refused.
    if (request.all == !given.isEmpty())
        throw std::invalid_argument("give --printer ADDR (one or more) or --all");
    if (request.all) {
        request.search.localAddress = parser.isSet(options.interfaceAddress)
                                          ? parser.value(options.interfaceAddress).toStdString()
                                          : net::defaultSearchAddress();
        // An empty local address is not parsed and passes on as it is.
        if (!request.search.localAddress.empty() && !ipv4::parse(request.search.localAddress))
            throw std::invalid_argument("--interface needs a dotted IPv4 address");
        // The --wait seconds rounded to whole milliseconds, e.g. 2.5 gives 2500 ms.
        request.search.plan.bound
            = std::chrono::milliseconds(std::llround(readSeconds(parser, options.wait, kSearchWait) * 1000));
        request.search.json = request.json;
        request.search.csv = request.csv;
        request.search.byteOrderMark = request.byteOrderMark;
        // The discovery passes get the same port, timeout and at-once as a --printer run would.
        request.search.status = request.ask;
        return request;
    }
    request.printers = addressesOf(given);
    request.oneGiven = given.size() == 1 && ipv4::parse(given.front().toStdString()).has_value();
    return request;
}

// One printer, told bit by bit, as status has always told it.
int reportOne(const std::string& printer, const StatusAsk& ask, bool json)
{
    // One host, at most one connection at a time; the sole outcome is taken.
    const net::StatusOutcome outcome = net::surveyStatuses({printer}, ask.port, ask.bound, 1).front();
    const std::string where = printer + ":" + std::to_string(ask.port);
    // Not reached or short of answers: stderr gets the verdict or the network failure line, so
    // stdout carries at most the JSON line.
    if (!outcome.reached || outcome.enquiry.answered < printing::kStatusRequests)
        std::fprintf(stderr, "%s\n",
                     outcome.reached ? (where + " " + statusVerdict(outcome, ask.seconds) + ".").c_str()
                                     : networkFailureLine(kName, where, outcome.failure).c_str());
    QJsonObject head{{"printer", QString::fromStdString(printer)}, {"port", ask.port}};
    // The status keys are laid over the printer and port head, and the line is printed even when
    // the printer was not reached.
    if (json) {
        const QJsonObject status = statusJson(outcome);
        for (auto it = status.begin(); it != status.end(); ++it)
            head[it.key()] = it.value();
        std::printf("%s", jsonLine(head).c_str());
    } else if (outcome.reached && outcome.enquiry.answered == printing::kStatusRequests) {
        std::printf("%s %s.\n%s", where.c_str(), statusVerdict(outcome, ask.seconds).c_str(),
                    statusBitLines(outcome).c_str());
    }
    // 0, 1 or 3 from this one outcome alone.
    return statusExitCode({outcome});
}

// Many printers, a row each in the order given, once all are over.
int reportMany(const StatusRequest& request)
{
    // Blocks, showing progress, until every printer is over, so rows appear only afterwards; the
    // loop pairs outcomes[i] with printers[i], taking the outcomes to follow the hosts' order.
    const std::vector<net::StatusOutcome> outcomes = surveyShowingProgress(request.printers, request.ask);
    if (request.csv)
        std::printf("%sprinter,port%s\r\n", csvStart(request.byteOrderMark).c_str(), statusCsvHeader().c_str());
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const std::string& printer = request.printers[i];
        if (request.csv) {
            // The port is widened to unsigned to match %u.
            std::printf("%s,%u%s\r\n", printer.c_str(), unsigned(request.ask.port), statusCsvCells(outcomes[i]).c_str());
        } else if (request.json) {
            QJsonObject row = statusJson(outcomes[i]);
            row["printer"] = QString::fromStdString(printer);
            row["port"] = request.ask.port;
            std::printf("%s", jsonLine(row).c_str());
        } else {
            std::printf("%s:%u %s\n", printer.c_str(), unsigned(request.ask.port),
                        statusVerdict(outcomes[i], request.ask.seconds).c_str());
        }
    }
    return statusExitCode(outcomes);
}

} // namespace

// Dispatches on the request: --all to the discovery passes, one plain address without --csv to
// reportOne, everything else to reportMany; refused arguments give exit code 2.
int runStatus(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Asks printers over their raw print port (TCP 9100) for their real-time status (DLE EOT 1 to 4, and "
        "nothing else) and tells whether each can print: on or off line, cover, paper, errors. One --printer "
        "address is told bit by bit; several, blocks, ranges or --all (the printers a search finds) one row "
        "each, asked --at-once at a time, each wait bounded by --timeout. Exit codes: 0 every printer ready to "
        "print, 3 any answering but unable to print, 1 any not reached or not answering status requests, 2 "
        "wrong arguments.");
    const Options options;
    options.addTo(parser);
    // A returned code ends the run before any request is read.
    if (const auto exitCode = parseArguments(parser, "status", arguments))
        return *exitCode;
    const auto request = requestOrRefusal(kName, [&] { return readRequest(parser, options); });
    if (!request)
        return kStatusWrongArguments;
    if (request->all)
        return runDiscoveryPasses(request->search);
    // With --csv even one address goes to reportMany, which writes the header before its row.
    if (request->oneGiven && !request->csv)
        return reportOne(request->printers.front(), request->ask, request->json);
    return reportMany(*request);
}

} // namespace receiptnet::cli
