// SPDX-License-Identifier: Apache-2.0
#include "discovery_passes.h"

#include "command_line.h"
#include "printer_listing.h"
#include "refusal_words.h"
#include "search_progress.h"
#include "status_columns.h"
#include "stop_signals.h"
#include "watch_listing.h"

#include "discovery/watch_diff.h"
#include "net/control_channel.h"
#include "net/local_addresses.h"
#include "net/socket_error.h"
#include "protocol/reply_effects.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace receiptnet::cli {
namespace {

// Writes the bytes with fwrite rather than a format string, so a '%' in printer text is printed as
// it stands; the flush makes each watch change reach a pipe as soon as it is printed.
void print(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// Gives one mark per registry row, in registry order: whether that row's discovery chain reached
// Complete, and whether the printer's address lies in one of this computer's subnets. The subnets
// are read once for all rows.
std::vector<RowMarks> rowMarks(const net::ControlChannel& runner, const PrinterRegistry& registry)
{
    const std::vector<discovery::LocalSubnet> subnets = net::localSubnets();
    std::vector<RowMarks> marks(registry.size());
    for (std::size_t row = 0; row < registry.size(); ++row) {
        const TPrinterInfo& printer = registry.at(row);
        marks[row].complete = runner.session().chainState(row) == discovery::ChainState::Complete;
        marks[row].reachable = discovery::inLocalSubnet(printer.IP, printer.LocalIP, subnets);
    }
    return marks;
}

// CSV takes precedence over JSON. The CSV adds status columns only when status was asked for.
std::string listing(const DiscoveryRequest& request, const PrinterRegistry& registry,
                    const std::vector<RowMarks>& marks)
{
    if (request.csv)
        return csvStart(request.byteOrderMark) + listingCsv(registry, marks, request.status.has_value());
    return request.json ? listingJson(registry, marks) : listingText(registry, marks);
}

} // namespace

// Single pass: the event loop runs until passFinished quits it, then the list is printed. Watch:
// each passFinished prints that pass's changes and schedules the next pass, until a stop signal or
// a reception failure ends the loop.
int runDiscoveryPasses(const DiscoveryRequest& request)
{
    PrinterRegistry registry;
    net::ControlChannel runner(registry, request.plan);
    // Only a watch ends on a signal with its work done; a single pass
    // interrupted ends as any interrupted program does.
    std::optional<QuitOnStopSignals> stopSignals;
    if (request.watchSeconds)
        stopSignals.emplace();
    discovery::WatchDiff diff;
    QTimer nextPass;
    nextPass.setSingleShot(true);
    QElapsedTimer sincePassStart;
    int exitCode = 0;

    // For a single pass a reception failure does not quit. The pass still finishes, the list is
    // printed, and the exit code stays 1.
    QObject::connect(&runner.endpoint(), &net::UdpEndpoint::receptionEnded, [&](const QString& message) {
        std::fprintf(stderr, "%s\n", forTerminal(message.toStdString()).c_str());
        exitCode = 1;
        // A watch without reception would report every printer silent.
        if (request.watchSeconds)
            QCoreApplication::quit();
    });
    QObject::connect(&nextPass, &QTimer::timeout, [&] {
        // Restarting the clock here lets the wait computed in passFinished subtract this pass's
        // own duration.
        sincePassStart.start();
        runner.startPass();
    });
    // A watch prints its changes as they come; a single pass shows its progress.
    std::optional<SearchProgress> progress;
    QObject::connect(&runner, &net::ControlChannel::passFinished, [&] {
        // The progress line goes first, so that refusals and events are not printed over it.
        progress.reset();
        printRefusals(runner.takeRefusals());
        if (!request.watchSeconds) {
            QCoreApplication::quit();
            return;
        }
        std::vector<const TPrinterInfo*> heard;
        for (const std::size_t row : runner.session().heardRows())
            heard.push_back(&registry.at(row));
        for (const discovery::WatchEvent& event : diff.afterPass(heard))
            print(request.json ? watchEventJson(event) : watchEventText(event));
        // For example, with --watch 5 and a pass that took 2300 ms, the next pass starts 2700 ms
        // later. A pass longer than the period gives a negative wait, clamped to 0, so the next
        // pass starts at once.
        const double wait = *request.watchSeconds * 1000 - static_cast<double>(sincePassStart.elapsed());
        nextPass.start(static_cast<int>(std::max(0.0, wait)));
    });

    // If the search cannot start, the code returns 1 before the event loop runs or anything is
    // listed.
    try {
        sincePassStart.start();
        runner.search(request.localAddress);
    } catch (const net::NetworkError& error) {
        const std::string from = request.localAddress.empty() ? "all interfaces" : request.localAddress;
        std::fprintf(stderr, "%s\n", networkFailureLine("receiptnet-cli discover", from, error.what()).c_str());
        return 1;
    }
    if (!request.watchSeconds)
        progress.emplace(registry, request.plan.bound);
    // Returns once passFinished or receptionEnded quits the loop; for a watch, a stop signal can
    // also end it.
    QCoreApplication::exec();
    progress.reset();
    // The endpoint is closed before the status survey and the listing, so no more replies arrive
    // while they run.
    runner.endpoint().close();
    if (request.watchSeconds)
        return exitCode;

    std::vector<RowMarks> marks = rowMarks(runner, registry);
    if (request.status) {
        std::vector<std::string> hosts;
        // Hosts are taken in registry order, so outcomes[row] lines up with marks[row].
        for (std::size_t row = 0; row < registry.size(); ++row)
            hosts.push_back(registry.at(row).IP);
        const std::vector<net::StatusOutcome> outcomes = surveyShowingProgress(hosts, *request.status);
        for (std::size_t row = 0; row < registry.size(); ++row) {
            marks[row].status = outcomes[row];
            marks[row].statusWait = request.status->seconds;
        }
        // An exit code of 1 from a reception failure is kept over the status codes. An empty
        // registry gives kStatusUnreachable.
        if (exitCode == 0)
            exitCode = registry.empty() ? int(kStatusUnreachable) : statusExitCode(outcomes);
    }
    print(listing(request, registry, marks));
    // The note goes to standard error and only with the text listing, so JSON and CSV output is
    // left alone.
    if (registry.empty() && !request.json && !request.csv) {
        // The bound is converted to seconds for %g; a 2 s bound prints as "2".
        const double seconds = std::chrono::duration<double>(request.plan.bound).count();
        std::fprintf(stderr, "No printer answered from %s within %g s.\n",
                     request.localAddress.empty() ? "all interfaces" : request.localAddress.c_str(), seconds);
    }
    return exitCode;
}

} // namespace receiptnet::cli
