// SPDX-License-Identifier: Apache-2.0
// receiptnet-cli configure --plan: many printers' settings from one CSV,
// matched by MAC address to the printers a search finds, checked before
// anything is sent, then told row by row.

#include "cli_command.h"
#include "address_words.h"
#include "command_line.h"
#include "discovery_options.h"
#include "exchange_words.h"
#include "json_lines.h"
#include "plan_words.h"
#include "progress_line.h"
#include "search_progress.h"
#include "refusal_words.h"
#include "seconds_option.h"
#include "timing_options.h"

#include "net/control_channel.h"
#include "net/local_addresses.h"
#include "net/socket_error.h"
#include "protocol/field_codec.h"
#include "protocol/ip_flags.h"
#include "rollout/address_checks.h"
#include "rollout/csv_records.h"
#include "rollout/plan_matching.h"
#include "text/cp1252.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

namespace receiptnet::cli {
namespace {

constexpr const char* kName = "receiptnet-cli configure --plan";
// Some 200 bytes a row for the most rows a plan holds.
constexpr qint64 kLargestPlanFile = 16 << 20;

// Printers configured at once by default. Each keeps one datagram in flight
// (a moved one is asked again every 250 ms while it restarts, some 2 s), so
// this many send some two thousand small datagrams a second at most (a few
// hundred kilobytes) while a site's printers wait on their own restarts: a
// thousand moves take two of those waits, not thirty.
constexpr std::size_t kDefaultAtOnce = 512;
// The most that may be asked for: one shared socket and its receive buffer
// carry them all.
constexpr std::size_t kMostAtOnce = 1024;
// New exchanges start this far apart on average, a few at most together,
// whenever a slot is free: a plan of a thousand rows then never sends a
// thousand mode queries in one burst, nor do a wave of printers that
// finished together start the next wave all at once.
constexpr std::chrono::milliseconds kStartEvery{2};
constexpr double kMostStartedTogether = 8;

enum ExitCode { kAllAsAsked = 0, kNotAllAsAsked = 1, kWrongArguments = 2 };

// One line of the report: a row and how it ended.
struct RowReport {
    std::size_t line = 0;
    std::string mac;
    std::string outcome{}; // configured, moved, unchanged, not found, refused, failed; "would change" in a dry run
    std::string column{}; // refused: the cell at fault
    std::string why{};    // refused: why; failed: the step
    std::vector<std::string> changes{};
    std::string warning{};
    bool asAsked = false;
};

std::string quoted(const ByteString& text)
{
    return "\"" + cp1252::toTerminalLine(text) + "\"";
}

std::string onOff(bool on)
{
    return on ? "on" : "off";
}

// Each setting that differs, as "what: before -> after".
std::vector<std::string> differences(const PrinterSettings& before, const PrinterSettings& after)
{
    std::vector<std::string> out;
    const auto differ = [&](const char* what, const std::string& from, const std::string& to) {
        if (from != to)
            out.push_back(std::string(what) + ": " + from + " -> " + to);
    };
    differ("location", quoted(before.Location), quoted(after.Location));
    differ("administrator", quoted(before.Administrator), quoted(after.Administrator));
    differ("address", before.IPAddress, after.IPAddress);
    differ("mask", before.SubnetMask, after.SubnetMask);
    differ("gateway", before.Gateway, after.Gateway);
    // The flags as their check marks, as the dialog shows them.
    const protocol::IpFlagMarks was = protocol::ipFlagMarks(before.IPFlags);
    const protocol::IpFlagMarks will = protocol::ipFlagMarks(after.IPFlags);
    differ("dhcp", onOff(was.dhcp), onOff(will.dhcp));
    // APIPA is only sent with DHCP on.
    if (will.dhcp)
        differ("apipa", onOff(was.apipa), onOff(will.apipa));
    differ("ping", onOff(was.ping), onOff(will.ping));
    return out;
}

std::string refusedColumn(protocol::RefusedField field)
{
    switch (field) {
    case protocol::RefusedField::IPAddress: return "address";
    case protocol::RefusedField::SubnetMask: return "mask";
    case protocol::RefusedField::Gateway: return "gateway";
    case protocol::RefusedField::MACAddress: return "MAC";
    }
    return {};
}

RowReport reportBefore(const rollout::RowPlan& plan, const PrinterRegistry& printers, bool dryRun)
{
    RowReport report{plan.row.line, plan.row.mac};
    switch (plan.verdict) {
    case rollout::Verdict::NotFound:
        report.outcome = "not found";
        return report;
    case rollout::Verdict::Refused:
        report.outcome = "refused";
        if (plan.refusal == rollout::Refusal::Taken) {
            report.column = "address";
            report.why = takenRefusal(*plan.newAddress, printers.at(plan.holder));
        } else {
            report.column = refusedColumn(plan.unsendable->field);
            report.why = refusalWords(*plan.unsendable);
        }
        return report;
    case rollout::Verdict::Unchanged:
        report.outcome = "unchanged";
        report.asAsked = true;
        return report;
    case rollout::Verdict::Configure:
        report.outcome = dryRun ? "would change" : "pending";
        report.asAsked = dryRun;
        report.changes = differences(printers.at(plan.printer), plan.edited);
        if (plan.outsideSubnet)
            report.warning = subnetWarning(printers.at(plan.printer), *plan.newAddress);
        return report;
    }
    return report;
}

std::string reportText(const RowReport& r)
{
    std::string out = "line " + std::to_string(r.line) + "  " + (r.mac.empty() ? std::string("-") : r.mac) + "  "
                      + r.outcome;
    if (!r.column.empty() || !r.why.empty())
        out += " (" + (r.column.empty() ? std::string() : r.column + ": ") + r.why + ")";
    for (std::size_t i = 0; i < r.changes.size(); ++i)
        out += (i ? "; " : ": ") + r.changes[i];
    if (!r.warning.empty())
        out += "  warning: " + r.warning;
    return out + "\n";
}

std::string reportJson(const RowReport& r)
{
    QJsonObject out{{"line", qint64(r.line)},
                    {"mac", QString::fromStdString(r.mac)},
                    {"outcome", QString::fromStdString(r.outcome)}};
    if (!r.column.empty())
        out["column"] = QString::fromStdString(r.column);
    if (!r.why.empty())
        out["why"] = QString::fromStdString(r.why);
    if (!r.changes.empty())
        out["changes"] = jsonTexts(r.changes);
    if (!r.warning.empty())
        out["warning"] = QString::fromStdString(r.warning);
    return jsonLine(out);
}

// How a row sent to its printer ended.
void finishRow(RowReport& report, const net::PrinterConfiguration& configuration, const TPrinterInfo& printer,
               const rollout::RowPlan& plan, const net::ConfigurationTiming& timing)
{
    using Outcome = net::PrinterConfiguration::Outcome;
    report.outcome = "failed";
    switch (configuration.outcome()) {
    case Outcome::Configured:
        report.outcome = "configured";
        report.asAsked = true;
        return;
    case Outcome::AnsweredThere:
        if (rollout::holdsTcpIp(printer, plan.edited)) {
            report.outcome = configuration.addressChanged() ? "moved" : "configured";
            report.asAsked = true;
        } else {
            report.why = "moved to " + printer.IP + ", but answers there with address " + printer.IPAddress + " mask "
                         + printer.SubnetMask + " gateway " + printer.Gateway;
        }
        return;
    case Outcome::SilentThere: {
        if (configuration.closingUnacknowledged()) {
            report.why = "no reply while waiting for " + awaitedInWords(configuration.lastProgress())
                         + ", nor at " + plan.edited.IPAddress;
            return;
        }
        char why[120];
        std::snprintf(why, sizeof why, "moved to %s, but did not answer there within %g s", printer.IP.c_str(),
                      std::chrono::duration<double>(timing.moveBound).count());
        report.why = why;
        return;
    }
    case Outcome::StepGivenUp:
        report.why = "no reply while waiting for " + awaitedInWords(configuration.lastProgress());
        return;
    case Outcome::Running: break;
    }
}

/// Runs the rows that have changes, at most atOnce at a time over one
/// channel, started kStartEvery apart at the fastest, each to its end; a
/// printer that fails does not hold up the others. Calls finished with each
/// row's line as it ends and the exchanges still running. Returns the most
/// that ran at once.
std::size_t configureAll(const std::vector<rollout::RowPlan>& plans, PrinterRegistry& printers,
                         const net::ConfigurationTiming& timing, std::size_t atOnce,
                         std::map<std::size_t, RowReport>& reports,
                         const std::function<void(std::size_t, std::size_t)>& finished)
{
    net::ControlChannel channel(printers);
    std::deque<std::size_t> waiting;
    for (std::size_t index = 0; index < plans.size(); ++index)
        if (plans[index].verdict == rollout::Verdict::Configure)
            waiting.push_back(index);
    std::map<std::size_t, std::unique_ptr<net::PrinterConfiguration>> running;
    std::size_t mostAtOnce = 0;
    QEventLoop loop;
    std::string socketFailure;
    QObject::connect(&channel.endpoint(), &net::UdpEndpoint::receptionEnded, &loop, [&](const QString& message) {
        socketFailure = forTerminal(message.toStdString());
        loop.quit();
    });

    // Starts allowed now: one more every kStartEvery, kMostStartedTogether kept at most.
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    double starts = kMostStartedTogether;
    qint64 lastCounted = 0;
    QTimer pacer;
    pacer.setInterval(kStartEvery);
    std::function<void()> startMore = [&] {
        const qint64 now = sinceFirst.nsecsElapsed();
        starts = std::min(kMostStartedTogether,
                          starts + double(now - lastCounted) / double(std::chrono::nanoseconds(kStartEvery).count()));
        lastCounted = now;
        while (!waiting.empty() && running.size() < atOnce && starts >= 1 && socketFailure.empty()) {
            const std::size_t index = waiting.front();
            waiting.pop_front();
            starts -= 1;
            const rollout::RowPlan& plan = plans[index];
            RowReport& report = reports[plan.row.line];
            std::unique_ptr<net::PrinterConfiguration> configuration;
            try {
                configuration
                    = std::make_unique<net::PrinterConfiguration>(channel, printers, plan.printer, plan.changes, timing);
            } catch (const net::NetworkError& error) {
                report.outcome = "failed";
                report.why = forTerminal(error.what());
                finished(plan.row.line, running.size());
                continue;
            }
            if (configuration->outcome() != net::PrinterConfiguration::Outcome::Running) {
                finishRow(report, *configuration, printers.at(plan.printer), plan, timing);
                finished(plan.row.line, running.size());
                continue;
            }
            // Queued: finished comes from inside the configuration's own slot.
            QObject::connect(configuration.get(), &net::PrinterConfiguration::finished, &loop, [&, index] {
                const rollout::RowPlan& done = plans[index];
                finishRow(reports[done.row.line], *running.at(index), printers.at(done.printer), done, timing);
                running.at(index).release()->deleteLater();
                running.erase(index);
                finished(done.row.line, running.size());
                startMore();
                if (running.empty() && waiting.empty())
                    loop.quit();
            }, Qt::QueuedConnection);
            running.emplace(index, std::move(configuration));
            mostAtOnce = std::max(mostAtOnce, running.size());
        }
    };
    QObject::connect(&pacer, &QTimer::timeout, &loop, [&] {
        startMore();
        if (!waiting.empty())
            return;
        pacer.stop();
        // The last rows may have ended as they started, with nothing to wait for.
        if (running.empty())
            loop.quit();
    });
    startMore();
    pacer.start();
    if (!running.empty() || !waiting.empty())
        loop.exec();
    pacer.stop();
    // A socket that failed ends every row not yet over.
    std::vector<std::size_t> cutShort(waiting.begin(), waiting.end());
    for (const auto& [index, configuration] : running)
        cutShort.push_back(index);
    for (const std::size_t index : cutShort) {
        reports[plans[index].row.line].outcome = "failed";
        reports[plans[index].row.line].why = socketFailure;
        finished(plans[index].row.line, 0);
    }
    printRefusals(channel.takeRefusals());
    return mostAtOnce;
}

// What the command line asks of a plan.
struct PlanRequest {
    rollout::Plan plan;
    discovery::DiscoveryPlan search;
    net::ConfigurationTiming timing;
    std::string local;
    std::size_t atOnce = kDefaultAtOnce;
    bool dryRun = false;
    bool json = false;
    bool force = false;
};

struct PlanOptions {
    QCommandLineOption plan{"plan", "The plan, a CSV file (discover --csv writes one to edit).", "FILE"};
    QCommandLineOption dryRun{"dry-run", "Only tell what each row would change; send no set."};
    QCommandLineOption json{"json", "One JSON object per row instead of a line."};
    QCommandLineOption force{"force", "Give an address even when another printer found answers there."};
    QCommandLineOption interfaceAddress{
        "interface", "Local IPv4 address to search from (default: the first non-loopback address of this computer).",
        "ADDR"};
    QCommandLineOption wait{"wait", "Seconds to search at most (default 2).", "SECONDS", "2"};
    QCommandLineOption atOnce{"at-once",
                              "Printers configured at once at most (default " + QString::number(kDefaultAtOnce)
                                  + ", up to " + QString::number(kMostAtOnce) + "); new exchanges start "
                                  + QString::number(kStartEvery.count()) + " ms apart on average.",
                              "N", QString::number(kDefaultAtOnce)};
    DiscoveryOptions discovery;
    TimingOptions timing;

    void addTo(QCommandLineParser& parser) const
    {
        parser.addOptions({plan, dryRun, json, force, interfaceAddress, wait, atOnce});
        // A plan is carried out once: the search's options without --watch.
        discovery.addSearchTo(parser);
        timing.addTo(parser);
    }
};

// The plan in the file; throws std::invalid_argument saying why it cannot be read.
rollout::Plan readPlanFile(const QString& path)
{
    QFile file(path);
    const std::string name = qPrintable(file.fileName());
    if (!file.open(QIODevice::ReadOnly))
        throw std::invalid_argument("cannot read " + name + ": " + qPrintable(file.errorString()));
    if (file.size() > kLargestPlanFile)
        throw std::invalid_argument(name + " is larger than " + std::to_string(kLargestPlanFile) + " bytes");
    const QByteArray bytes = file.read(kLargestPlanFile);
    const rollout::SpreadsheetText text
        = rollout::spreadsheetText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    // A file that is not UTF-8 is read as a Western spreadsheet saves it;
    // said, since a file of another code page would read as other letters.
    const std::string readAs = text.encoding == rollout::FileEncoding::Windows1252
                                   ? " (read as Windows-1252: the file is not valid UTF-8)"
                                   : "";
    auto read = rollout::readPlan(text);
    if (const auto* error = std::get_if<rollout::CsvError>(&read))
        throw std::invalid_argument(name + ": " + csvErrorWords(*error) + readAs);
    if (!readAs.empty())
        std::fprintf(stderr, "%s: %s%s\n", kName, name.c_str(), readAs.c_str());
    return std::get<rollout::Plan>(std::move(read));
}

// The request the options make; throws std::invalid_argument saying which is wrong.
PlanRequest readRequest(const QCommandLineParser& parser, const PlanOptions& options)
{
    PlanRequest request;
    request.plan = readPlanFile(parser.value(options.plan));
    const double seconds = readSeconds(parser, options.wait, kSearchWait);
    request.timing = options.timing.timing(parser);
    request.search = options.discovery.plan(parser, seconds, parser.isSet(options.wait));
    request.local = parser.isSet(options.interfaceAddress) ? parser.value(options.interfaceAddress).toStdString()
                                                    : net::defaultSearchAddress();
    bool number = false;
    request.atOnce = parser.value(options.atOnce).toULong(&number);
    if (!number || request.atOnce < 1 || request.atOnce > kMostAtOnce)
        throw std::invalid_argument("--at-once needs a number from 1 to " + std::to_string(kMostAtOnce));
    request.dryRun = parser.isSet(options.dryRun);
    request.json = parser.isSet(options.json);
    request.force = parser.isSet(options.force);
    return request;
}

/// The search, as discover runs it; false once a socket error has been said.
bool searchPrinters(const PlanRequest& request, PrinterRegistry& printers)
{
    net::ControlChannel runner(printers, request.search);
    bool failed = false;
    QObject::connect(&runner, &net::ControlChannel::passFinished, [] { QCoreApplication::quit(); });
    QObject::connect(&runner.endpoint(), &net::UdpEndpoint::receptionEnded, [&](const QString& message) {
        std::fprintf(stderr, "%s\n", forTerminal(message.toStdString()).c_str());
        failed = true;
        QCoreApplication::quit();
    });
    try {
        runner.search(request.local);
    } catch (const net::NetworkError& error) {
        std::fprintf(stderr, "%s\n", networkFailureLine(kName, request.local, error.what()).c_str());
        return false;
    }
    std::optional<SearchProgress> progress(std::in_place, printers, request.search.bound);
    QCoreApplication::exec();
    progress.reset();
    runner.endpoint().close();
    printRefusals(runner.takeRefusals());
    return !failed;
}

void print(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

/// Every row to its end: those refused as read, those matched to the
/// printers found and, unless a dry run, those configured. In words each row
/// is printed once it is over, those that send nothing first, in the file's
/// order, then the others as their printers finish; in JSON every row at
/// the end, in the file's order. The exit code says whether every row ended
/// as asked.
int runRows(const PlanRequest& request, PrinterRegistry& printers)
{
    const std::vector<rollout::RowPlan> plans
        = rollout::matchPlan(request.plan.rows, printers, net::localSubnets(), request.force);
    std::map<std::size_t, RowReport> reports;
    for (const rollout::RowRefusal& refusal : request.plan.refused)
        reports[refusal.line] = {refusal.line, "", "refused", refusal.column ? columnName(*refusal.column) : "",
                                 rowRefusalWords(refusal)};
    for (const rollout::RowPlan& rowPlan : plans)
        reports[rowPlan.row.line] = reportBefore(rowPlan, printers, request.dryRun);
    ProgressLine progress;
    std::size_t done = 0;
    const std::string total = std::to_string(reports.size());
    // The rows done, and what the others wait on: their printers' exchanges.
    const auto tell = [&](std::size_t line, std::size_t atWork) {
        ++done;
        const std::string state = "plan: " + std::to_string(done) + " of " + total + " rows done"
                                  + (atWork ? ", " + std::to_string(atWork) + " printers at work" : std::string());
        if (request.json)
            return progress.show(state);
        progress.clear();
        print(reportText(reports.at(line)));
        progress.show(state, true);
    };
    for (const auto& [line, report] : reports)
        if (report.outcome != "pending")
            tell(line, 0);
    if (!request.dryRun) {
        const std::size_t atOnce = configureAll(plans, printers, request.timing, request.atOnce, reports, tell);
        progress.clear();
        if (atOnce > 1)
            std::fprintf(stderr, "%s: %zu printers were configured at once at most (the limit is %zu).\n", kName,
                         atOnce, request.atOnce);
    }
    progress.clear();
    bool allAsAsked = true;
    for (const auto& [line, report] : reports) {
        if (request.json)
            print(reportJson(report));
        allAsAsked = allAsAsked && report.asAsked;
    }
    return allAsAsked ? kAllAsAsked : kNotAllAsAsked;
}

} // namespace

int runPlan(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads a plan (CSV: a header line, then one row per printer keyed by its MAC address, with any of the "
        "columns address, mask, gateway, dhcp, apipa, ping, location, administrator; an empty cell leaves that "
        "setting as it is), searches for the printers as discover does, matches them by MAC address and tells "
        "for each row what it would change (--dry-run) or changes it through the exchange configure runs, at most "
        "--at-once printers at once; each row is told as it ends. Exit codes: 0 every row as asked, 1 a row not found, refused or "
        "failed, or a socket error, 2 wrong arguments or a plan that cannot be read.");
    const PlanOptions options;
    options.addTo(parser);
    if (const auto exitCode = parseArguments(parser, "configure --plan", arguments))
        return *exitCode;
    const auto request = requestOrRefusal(kName, [&] { return readRequest(parser, options); });
    if (!request)
        return kWrongArguments;
    PrinterRegistry printers;
    if (!searchPrinters(*request, printers))
        return kNotAllAsAsked;
    return runRows(*request, printers);
}

} // namespace receiptnet::cli
