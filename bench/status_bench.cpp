// SPDX-License-Identifier: Apache-2.0
// receiptnet-cli status --all against a thousand simulated printers, ten of
// them silent on their print port (they take the connection and answer no
// status request): the whole command's time (search, then every printer
// asked), at the default bound of printers asked at once and at 8, to show
// what the bound buys.
// Opens sockets: run through scripts/in-netns.sh.   status_bench [PRINTERS]

#include "sim/printer_simulator.h"
#include "sim/private_network.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace receiptnet;

constexpr std::size_t kSilent = 10;

void runStatus(const char* what, std::size_t printers, const QStringList& more)
{
    QProcess cli;
    QElapsedTimer clock;
    clock.start();
    cli.start(RECEIPTNET_CLI, QStringList{"status", "--all", "--interface", "127.0.0.1", "--timeout", "2", "--json"} + more);
    if (!cli.waitForFinished(60 * 60 * 1000) || cli.exitCode() != 1) {
        std::fprintf(stderr, "%s: exit %d (1 expected: printers silent)\n%s", what, cli.exitCode(),
                     cli.readAllStandardError().constData());
        std::exit(1);
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const QByteArray out = cli.readAllStandardOutput();
    std::printf("%-30s %5zu printers (%zu silent)  %5lld answered  %5lld not answering  %7.2f s whole command\n", what,
                printers, kSilent, static_cast<long long>(out.count("\"answered\":true")),
                static_cast<long long>(out.count("\"answered\":false")), seconds);
}

} // namespace

int main(int argc, char** argv)
{
    sim::requirePrivateNetwork();
    QCoreApplication app(argc, argv);
    const std::size_t printers = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000;

    sim::PrinterSimulator simulator;
    for (std::size_t index = 0; index < printers; ++index) {
        sim::VirtualPrinter printer = sim::PrinterSimulator::makePrinter(index);
        // Spread over the list, so that no wave of asking is all answers.
        printer.condition.statusSilent = index % (printers / kSilent) == 0;
        simulator.addPrinter(printer);
    }
    simulator.start();
    runStatus("status --all", printers, {});
    runStatus("status --all --at-once 8", printers, {"--at-once", "8"});
    simulator.stop();
    return 0;
}
