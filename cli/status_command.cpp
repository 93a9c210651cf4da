// receiptnet-cli status: why a printer does not print, from its own
// real-time status answers on the raw print port.

#include "cli_command.h"
#include "command_line.h"
#include "json_lines.h"
#include "seconds_option.h"

#include "net/socket_error.h"
#include "net/status_enquiry.h"
#include "text/ipv4_text.h"

#include <QCommandLineParser>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace receiptnet::cli {
namespace {

constexpr const char* kName = "receiptnet-cli status";

enum ExitCode { kReady = 0, kUnreachable = 1, kWrongArguments = 2, kCannotPrint = 3 };

struct StatusWords {
    bool printing::RealTimeStatus::*flag;
    const char* words;
};

// In the order of printing::kStatusBits.
constexpr StatusWords kStatusWords[] = {
    {&printing::RealTimeStatus::drawerPinHigh, "drawer kick-out connector pin 3 high"},
    {&printing::RealTimeStatus::offline, "off-line"},
    {&printing::RealTimeStatus::waitingForRecovery, "waiting for on-line recovery"},
    {&printing::RealTimeStatus::coverOpen, "cover open"},
    {&printing::RealTimeStatus::feedingByButton, "paper being fed by the feed button"},
    {&printing::RealTimeStatus::paperEndStop, "printing stopped at the paper end"},
    {&printing::RealTimeStatus::errorOccurred, "error"},
    {&printing::RealTimeStatus::autoCutterError, "auto-cutter error"},
    {&printing::RealTimeStatus::unrecoverableError, "unrecoverable error"},
    {&printing::RealTimeStatus::autoRecoverableError, "automatically recoverable error"},
    {&printing::RealTimeStatus::paperNearEnd, "paper near its end"},
    {&printing::RealTimeStatus::paperOut, "paper out"},
};
static_assert(std::size(kStatusWords) == printing::kStatusBits.size());

std::string textReport(const std::string& where, const printing::RealTimeStatus& status)
{
    std::string set;
    std::string lines;
    for (const StatusWords& entry : kStatusWords) {
        const bool on = status.*entry.flag;
        if (on)
            set += std::string(set.empty() ? "" : ", ") + entry.words;
        char line[80];
        std::snprintf(line, sizeof line, "  %-38s %s\n", entry.words, on ? "yes" : "no");
        lines += line;
    }
    const std::string verdict = status.readyToPrint() ? "ready to print" : "cannot print";
    return where + " " + verdict + (set.empty() ? "" : " (" + set + ")") + ".\n" + lines;
}

QJsonObject jsonHead(const std::string& printer, std::uint16_t port, bool reached)
{
    return {{"printer", QString::fromStdString(printer)}, {"port", port}, {"reached", reached}};
}

std::string jsonReport(QJsonObject out, const net::StatusEnquiry& enquiry)
{
    const bool answered = enquiry.answered == printing::kStatusRequests;
    out["answered"] = answered;
    if (!answered) {
        out["answeredRequests"] = enquiry.answered;
        return jsonLine(out);
    }
    out["ready"] = enquiry.status.readyToPrint();
    for (const printing::StatusBit& bit : printing::kStatusBits)
        out[jsonKey(bit.name)] = enquiry.status.*bit.flag;
    return jsonLine(out);
}

} // namespace

int runStatus(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Asks a printer over its raw print port (TCP 9100) for its real-time status (DLE EOT 1 to 4, and "
        "nothing else) and tells whether it can print: on or off line, cover, paper, errors. Exit codes: 0 "
        "ready to print, 3 answering but unable to print, 1 not reached or not answering status requests, "
        "2 wrong arguments.");
    const QCommandLineOption printerOption("printer", "The printer's dotted IPv4 address.", "ADDR");
    const QCommandLineOption portOption("port", "TCP port (default 9100), e.g. a simulated printer's.", "N",
                                        QString::number(printing::kRawPrintPort));
    const QCommandLineOption timeoutOption(
        "timeout", "Seconds to wait for the connection, and again for each of the four answers (default 2).", "S",
        "2");
    const QCommandLineOption jsonOption("json", "Print the status as one JSON object.");
    parser.addOptions({printerOption, portOption, timeoutOption, jsonOption});
    if (const auto exitCode = parseArguments(parser, "status", arguments))
        return *exitCode;

    const std::string printer = parser.value(printerOption).toStdString();
    if (!ipv4::parse(printer)) {
        std::fprintf(stderr, "%s: --printer needs a dotted IPv4 address such as 192.168.1.50\n", kName);
        return kWrongArguments;
    }
    const auto port = portNumber(parser.value(portOption));
    if (!port) {
        std::fprintf(stderr, "%s: --port needs a number from 1 to 65535\n", kName);
        return kWrongArguments;
    }
    double seconds = 0;
    try {
        seconds = readSeconds(parser, timeoutOption, {});
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "%s: %s\n", kName, error.what());
        return kWrongArguments;
    }
    const bool json = parser.isSet(jsonOption);
    const std::string where = printer + ":" + std::to_string(*port);

    net::StatusEnquiry enquiry;
    try {
        enquiry = net::askRealTimeStatus(printer, *port, std::chrono::milliseconds(std::llround(seconds * 1000)));
    } catch (const net::NetworkError& error) {
        std::fprintf(stderr, "%s\n", networkFailureLine(kName, where, error.what()).c_str());
        if (json)
            std::printf("%s", jsonLine(jsonHead(printer, *port, false)).c_str());
        return kUnreachable;
    }
    if (enquiry.answered < printing::kStatusRequests) {
        std::fprintf(stderr, "%s took the connection but did not answer the status request DLE EOT %d within %g s: "
                             "it does not answer status requests.\n",
                     where.c_str(), enquiry.answered + 1, seconds);
        if (json)
            std::printf("%s", jsonReport(jsonHead(printer, *port, true), enquiry).c_str());
        return kUnreachable;
    }
    const std::string report = json ? jsonReport(jsonHead(printer, *port, true), enquiry) : textReport(where, enquiry.status);
    std::fwrite(report.data(), 1, report.size(), stdout);
    return enquiry.status.readyToPrint() ? kReady : kCannotPrint;
}

} // namespace receiptnet::cli
