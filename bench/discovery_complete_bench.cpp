// SPDX-License-Identifier: Apache-2.0
// Time to a complete list: the command line's discovery (repeated probes,
// resent queries, done when complete and quiet) against a fleet that does
// not pace its answers, beside a minimal C client on the same fleet; then the same with a tenth
// and with a fifth of the datagrams lost each way (the default bound of a
// pass, 5 s), and a /22 of unicast targets swept. Each row says how many
// datagrams the kernel dropped for want of buffer room: the simulator's own,
// and every socket's in the namespace (the client's too).
//
// Run inside a private network namespace (--lossless: without the losses
// and the sweep):
//   scripts/in-netns.sh build/release/bench/discovery_complete_bench [--lossless] [runs] [printers...]

#include "net/control_channel.h"
#include "sim/printer_simulator.h"
#include "sim/private_network.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace receiptnet;
using namespace std::chrono_literals;

namespace {

constexpr const char* kLocal = "127.0.0.1";

struct Outcome {
    double completeMs = -1; // every printer of the fleet complete; -1: never
    double endMs = 0;       // the pass (or the client) ended
    std::size_t complete = 0;
};

std::unique_ptr<sim::PrinterSimulator> fleet(std::size_t printers, double loss, bool ignoreBroadcasts)
{
    sim::SimulatorOptions options;
    options.pacedReplies = false;
    auto simulator = std::make_unique<sim::PrinterSimulator>(options);
    for (std::size_t i = 0; i < printers; ++i) {
        auto printer = sim::PrinterSimulator::makePrinter(i);
        printer.printPort = sim::PrintPort::Refuse; // thousands of idle print ports prove nothing here
        printer.lossShare = loss;
        printer.lossSeed = i * 7919 + static_cast<std::uint64_t>(std::rand());
        printer.ignoresBroadcast = ignoreBroadcasts;
        simulator->addPrinter(printer);
    }
    simulator->start();
    return simulator;
}

std::size_t countComplete(const net::ControlChannel& channel, const PrinterRegistry& registry)
{
    std::size_t n = 0;
    for (std::size_t row = 0; row < registry.size(); ++row)
        n += channel.session().chainState(row) == discovery::ChainState::Complete;
    return n;
}

// Runs the event loop as the command does, sleeping while nothing happens
// (a loop that spins would take a core from the receive thread and the
// fleet), and looks whether the list is complete each time it is about to
// sleep, at most once a millisecond: counting ten thousand rows at every
// turn would slow the very thing measured.
template <typename Count>
Outcome runUntil(QEventLoop& loop, std::size_t printers, const Count& complete)
{
    Outcome o;
    QElapsedTimer clock;
    clock.start();
    qint64 countedAt = -1;
    const auto look = [&] {
        if (o.completeMs >= 0 || clock.elapsed() == countedAt)
            return;
        countedAt = clock.elapsed();
        if (complete() == printers)
            o.completeMs = clock.nsecsElapsed() / 1e6;
    };
    const auto connection =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, look);
    QTimer tick; // so that a long burst without a pause is looked at too
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, look);
    tick.start(1);
    loop.exec();
    QObject::disconnect(connection);
    look();
    o.endMs = clock.nsecsElapsed() / 1e6;
    o.complete = complete();
    return o;
}

Outcome ours(std::size_t printers, const discovery::DiscoveryPlan& plan)
{
    PrinterRegistry registry;
    net::ControlChannel channel(registry, plan);
    QEventLoop loop;
    QObject::connect(&channel, &net::ControlChannel::passFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(0, [&] { channel.search(kLocal); });
    return runUntil(loop, printers, [&] { return countComplete(channel, registry); });
}

Outcome minimalClient(std::size_t printers)
{
    QProcess client;
    client.start(RECEIPTNET_MINIMAL_CLIENT, {kLocal, QString::number(printers), "5000"});
    client.waitForFinished(10000);
    const QList<QByteArray> fields = client.readAllStandardOutput().trimmed().split(' ');
    Outcome o;
    if (fields.size() == 2) {
        o.complete = fields[0].toULong();
        o.endMs = fields[1].toDouble();
        if (o.complete == printers)
            o.completeMs = o.endMs;
    }
    return o;
}

// UDP datagrams dropped for want of receive buffer room by every socket of
// this network namespace so far, from the kernel's own counter.
std::uint64_t receiveBufferDrops()
{
    std::ifstream snmp("/proc/net/snmp");
    std::string names, values;
    while (std::getline(snmp, names) && std::getline(snmp, values)) {
        if (names.rfind("Udp:", 0) != 0)
            continue;
        std::istringstream nameFields(names), valueFields(values);
        std::string name, value;
        while (nameFields >> name && valueFields >> value)
            if (name == "RcvbufErrors")
                return std::stoull(value);
    }
    return 0;
}

struct Contender {
    const char* label;
    std::function<Outcome()> once;
};

// Runs the contenders in turn, run after run, so that a machine whose speed
// drifts moves them alike; one row each, then the first's time to a complete
// list over the last's, as the median of the runs where both completed.
void report(std::size_t printers, int runs, const sim::PrinterSimulator& simulator,
            const std::vector<Contender>& contenders)
{
    struct Figures {
        std::vector<double> complete, end;
        std::size_t worstComplete;
        std::uint32_t simulatorDrops = 0;
        std::uint64_t drops = 0;
    };
    std::vector<Figures> figures(contenders.size(), Figures{{}, {}, printers});
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run) {
        std::vector<double> completeMs;
        for (std::size_t c = 0; c < contenders.size(); ++c) {
            Figures& f = figures[c];
            const std::uint32_t simulatorDropsBefore = simulator.controlDrops();
            const std::uint64_t dropsBefore = receiveBufferDrops();
            const Outcome o = contenders[c].once();
            f.simulatorDrops += simulator.controlDrops() - simulatorDropsBefore;
            f.drops += receiveBufferDrops() - dropsBefore;
            f.worstComplete = std::min(f.worstComplete, o.complete);
            if (o.completeMs >= 0)
                f.complete.push_back(o.completeMs);
            f.end.push_back(o.endMs);
            completeMs.push_back(o.completeMs);
        }
        if (contenders.size() > 1 && completeMs.front() >= 0 && completeMs.back() > 0)
            ratios.push_back(completeMs.front() / completeMs.back());
    }
    for (std::size_t c = 0; c < contenders.size(); ++c) {
        Figures& f = figures[c];
        std::sort(f.complete.begin(), f.complete.end());
        std::sort(f.end.begin(), f.end.end());
        std::printf("  %-30s complete in %d/%d runs, worst %zu/%zu (%.1f %%)", contenders[c].label,
                    int(f.complete.size()), runs, f.worstComplete, printers, 100.0 * f.worstComplete / printers);
        if (!f.complete.empty())
            std::printf("  list complete: median %.1f ms (min %.1f, max %.1f)", f.complete[f.complete.size() / 2],
                        f.complete.front(), f.complete.back());
        std::printf("  ended: median %.1f ms  dropped: simulator %u, all %llu\n", f.end[f.end.size() / 2],
                    f.simulatorDrops, static_cast<unsigned long long>(f.drops));
    }
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        std::printf("  %s / %s, to a complete list: median %.2f over %zu runs where both completed\n",
                    contenders.front().label, contenders.back().label, ratios[ratios.size() / 2], ratios.size());
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    sim::requirePrivateNetwork();
    QCoreApplication app(argc, argv);
    const bool lossless = argc > 1 && std::strcmp(argv[1], "--lossless") == 0;
    if (lossless) {
        --argc;
        ++argv;
    }
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    std::vector<std::size_t> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::strtoul(argv[i], nullptr, 10));
    if (sizes.empty())
        sizes = {12, 1000, 10000};

    const discovery::DiscoveryPlan plan;
    for (const std::size_t printers : sizes) {
        std::printf("%zu printers, replies unpaced, %d runs\n", printers, runs);
        const auto simulator = fleet(printers, 0, false);
        report(printers, runs, *simulator,
               {{"discover (done when complete)", [&] { return ours(printers, plan); }},
                {"minimal C client", [&] { return minimalClient(printers); }}});
    }
    if (lossless)
        return 0;

    // Each run of a fleet draws its losses further along the same streams,
    // so every run loses other datagrams.
    for (const double loss : {0.10, 0.20}) {
        for (const std::size_t printers : sizes) {
            std::printf("%zu printers, %.0f %% of datagrams lost each way, %d runs\n", printers, loss * 100, runs);
            const auto simulator = fleet(printers, loss, false);
            report(printers, runs, *simulator,
                   {{"discover (done when complete)", [&] { return ours(printers, plan); }},
                    {"minimal C client", [&] { return minimalClient(printers); }}});
        }
    }

    {
        constexpr std::size_t kPrinters = 20;
        std::printf("/22 of unicast targets (1024 addresses, %zu printers that ignore broadcasts), %d runs\n",
                    kPrinters, runs);
        const auto simulator = fleet(kPrinters, 0, true);
        discovery::DiscoveryPlan sweep;
        sweep.broadcast = false;
        sweep.targets = {std::get<discovery::AddressRange>(discovery::parseAddressRange("127.0.0.0/22"))};
        sweep.bound = 5s;
        report(kPrinters, runs, *simulator, {{"discover --target /22, 1000/s", [&] { return ours(kPrinters, sweep); }}});
    }
    return 0;
}
