// SPDX-License-Identifier: Apache-2.0
// A thousand simulated printers answer one probe on loopback at once: how
// long until every record is complete, and how many printers were lost, with
// the kernel's default receive buffer (what an ordinary user gets when the
// program asks for nothing) and with the larger buffer the program asks for.
//
// Run inside a private network namespace:
//   scripts/in-netns.sh build/release/bench/discovery_bench [printers] [runs]

#include "net/control_channel.h"
#include "sim/printer_simulator.h"
#include "sim/private_network.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace receiptnet;

namespace {

struct Outcome {
    double milliseconds;
    std::size_t complete;
};

std::size_t completeRecords(const PrinterRegistry& registry)
{
    std::size_t n = 0;
    for (std::size_t row = 0; row < registry.size(); ++row)
        n += !registry.at(row).Administrator.empty();
    return n;
}

Outcome discoverOnce(std::size_t printers, int receiveBufferBytes)
{
    PrinterRegistry registry;
    net::ControlChannel channel(registry, {}, nullptr, receiveBufferBytes);
    QElapsedTimer clock;
    clock.start();
    channel.search("127.0.0.1");
    double doneAt = -1;
    // Give stragglers two seconds after the last change before calling them lost.
    qint64 lastChange = 0;
    std::size_t seen = 0;
    while (clock.elapsed() - lastChange < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const std::size_t now = completeRecords(registry);
        if (now != seen) {
            seen = now;
            lastChange = clock.elapsed();
        }
        if (now == printers) {
            doneAt = clock.nsecsElapsed() / 1e6;
            break;
        }
    }
    return {doneAt, seen};
}

void report(const char* label, std::size_t printers, int receiveBufferBytes, int runs)
{
    std::vector<double> times;
    std::size_t worstLost = 0, totalLost = 0;
    for (int run = 0; run < runs; ++run) {
        const Outcome o = discoverOnce(printers, receiveBufferBytes);
        const std::size_t lost = printers - o.complete;
        if (lost)
            std::printf("  run %d lost %zu\n", run + 1, lost);
        worstLost = std::max(worstLost, lost);
        totalLost += lost;
        if (lost == 0)
            times.push_back(o.milliseconds);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-34s runs %d  complete runs %zu  lost printers: total %zu, worst run %zu", label, runs,
                times.size(), totalLost, worstLost);
    if (!times.empty())
        std::printf("  time to all complete: min %.1f ms, median %.1f ms, max %.1f ms", times.front(),
                    times[times.size() / 2], times.back());
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    sim::requirePrivateNetwork();
    QCoreApplication app(argc, argv);
    const std::size_t printers = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 10;

    sim::PrinterSimulator simulator;
    for (std::size_t i = 0; i < printers; ++i) {
        auto printer = sim::PrinterSimulator::makePrinter(i);
        printer.printPort = sim::PrintPort::Refuse; // a thousand idle print ports prove nothing here
        simulator.addPrinter(printer);
    }
    simulator.start();

    std::printf("%zu simulated printers, one probe, %d runs each\n", printers, runs);
    report("default receive buffer:", printers, 0, runs);
    report("receive buffer raised (8 MiB asked):", printers, 8 << 20, runs);
    return 0;
}
