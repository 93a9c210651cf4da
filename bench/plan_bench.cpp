// SPDX-License-Identifier: Apache-2.0
// receiptnet-cli configure --plan against a thousand simulated printers: the
// whole command's time (search, checks, every exchange, every move seen at
// its new address) and the most printers it configured at once, against its
// limit. Plans: a new location for every printer, then a new address for
// every printer, with printers that restart at it at once and with printers
// that take 2 s to (the simulator's default); the last run at the default
// bound of printers at once, the others at --at-once 32 too, for comparison.
// Opens sockets: run through scripts/in-netns.sh.   plan_bench [PRINTERS]

#include "sim/printer_simulator.h"
#include "sim/private_network.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using namespace receiptnet;

void runPlan(const std::string& what, const QString& file, std::size_t printers, const QStringList& more = {})
{
    QProcess cli;
    QElapsedTimer clock;
    clock.start();
    cli.start(RECEIPTNET_CLI, QStringList{"configure", "--plan", file, "--interface", "127.0.0.1", "--json"} + more);
    if (!cli.waitForFinished(30 * 60 * 1000) || cli.exitCode() != 0) {
        std::fprintf(stderr, "%s: exit %d\n%s", what.c_str(), cli.exitCode(), cli.readAllStandardError().constData());
        std::exit(1);
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const QString errors = QString::fromUtf8(cli.readAllStandardError());
    const auto atOnce = QRegularExpression("(\\d+) printers were configured at once at most \\(the limit is (\\d+)\\)")
                            .match(errors);
    const auto rows = cli.readAllStandardOutput().count('\n');
    std::printf("%-52s %5zu printers  %4lld rows as asked  %7.2f s whole command  %5.1f ms a printer  "
                "at once at most %s of %s\n",
                what.c_str(), printers, static_cast<long long>(rows), seconds, seconds * 1000 / double(printers),
                qPrintable(atOnce.captured(1)), qPrintable(atOnce.captured(2)));
}

QString writePlan(const QTemporaryDir& folder, const char* name, std::size_t printers,
                  const std::function<std::string(std::size_t)>& row)
{
    const QString path = folder.filePath(name);
    FILE* file = std::fopen(qPrintable(path), "w");
    std::fprintf(file, "mac,address,location\n");
    for (std::size_t index = 0; index < printers; ++index)
        std::fprintf(file, "%s\n", row(index).c_str());
    std::fclose(file);
    return path;
}

std::string mac(std::size_t index)
{
    char text[16];
    std::snprintf(text, sizeof text, "0026AB%06zX", index + 1);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    sim::requirePrivateNetwork();
    QCoreApplication app(argc, argv);
    const std::size_t printers = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000;

    QTemporaryDir folder;
    const QString locations = writePlan(folder, "locations.csv", printers, [](std::size_t index) {
        return mac(index) + ",,Site 7 till " + std::to_string(index);
    });
    // Each run of moves starts from printers at their first addresses.
    const QString moves = writePlan(folder, "moves.csv", printers, [](std::size_t index) {
        return mac(index) + ",127.9." + std::to_string(index / 250) + "." + std::to_string(index % 250 + 1) + ",";
    });
    for (const int delay : {0, 2000}) {
        for (const char* atOnce : std::initializer_list<const char*>{"32", nullptr}) {
            sim::PrinterSimulator simulator;
            for (std::size_t index = 0; index < printers; ++index) {
                sim::VirtualPrinter printer = sim::PrinterSimulator::makePrinter(index);
                printer.applyDelay = std::chrono::milliseconds(delay);
                simulator.addPrinter(printer);
            }
            simulator.start();
            const QStringList more = atOnce ? QStringList{"--at-once", atOnce} : QStringList{};
            const std::string how = ", apply delay " + std::to_string(delay) + " ms"
                                    + (atOnce ? std::string(", --at-once ") + atOnce : std::string());
            runPlan("a new location for each" + how, locations, printers, more);
            runPlan("a new address for each" + how, moves, printers, more);
            simulator.stop();
        }
    }
    return 0;
}
