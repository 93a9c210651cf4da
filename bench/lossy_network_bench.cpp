// SPDX-License-Identifier: Apache-2.0
// How the window and the command line fare on networks that lose datagrams
// as Wi-Fi and busy switches do, at 0, 5, 10 and 20 % lost each way, every
// run losing other datagrams (its own seeds):
//  - the window's Search, 12 printers, one click: the share of runs with
//    every row complete within 8 s, and the time to a complete list;
//  - receiptnet-cli configure --location: the share that succeed, and the
//    time from start to report;
//  - the same with a move (the printer takes 2 s to answer there): the
//    share that moved and answer there;
//  - a plan of 200 printers, each given a location: the share of rows as
//    asked, and the time the plan took.
//
// Builds the window on Qt's offscreen platform and opens sockets; run inside
// a private network namespace:
//   scripts/in-netns.sh build/release/bench/lossy_network_bench [runs] [plan printers] [search,configure,move,plan]

#include "sim/printer_simulator.h"
#include "sim/private_network.h"
#include "ui/main_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace receiptnet;
using namespace std::chrono_literals;

namespace {

constexpr std::size_t kWindowPrinters = 12;
constexpr int kWindowPatienceMs = 8000;

struct Figures {
    int succeeded = 0;
    int runs = 0;
    std::vector<double> ms; // of the runs that succeeded

    void add(bool success, double milliseconds)
    {
        ++runs;
        if (!success)
            return;
        ++succeeded;
        ms.push_back(milliseconds);
    }

    void print(const char* what, double loss)
    {
        std::sort(ms.begin(), ms.end());
        std::printf("%-38s %4.0f %% lost each way: %3d of %3d", what, loss * 100, succeeded, runs);
        if (!ms.empty())
            std::printf("  median %8.1f ms  min %8.1f  max %8.1f", ms[ms.size() / 2], ms.front(), ms.back());
        std::printf("\n");
        std::fflush(stdout);
    }
};

bool spinUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

std::unique_ptr<sim::PrinterSimulator> fleet(std::size_t printers)
{
    auto simulator = std::make_unique<sim::PrinterSimulator>();
    for (std::size_t i = 0; i < printers; ++i)
        simulator->addPrinter(sim::PrinterSimulator::makePrinter(i));
    simulator->start();
    return simulator;
}

// Every printer loses this share, with seeds no earlier run used.
void loseDatagrams(sim::PrinterSimulator& simulator, std::size_t printers, double loss, std::uint64_t run)
{
    for (std::size_t i = 0; i < printers; ++i)
        simulator.modify(sim::PrinterSimulator::makePrinter(i).address, [&](sim::VirtualPrinter& p) {
            p.lossShare = loss;
            p.lossSeed = run * 1000 + i;
        });
}

bool complete(const PrinterRegistry& registry, std::size_t printers)
{
    if (registry.size() != printers)
        return false;
    for (std::size_t row = 0; row < registry.size(); ++row)
        if (registry.at(row).ModelName.empty() || registry.at(row).IPAddress.empty()
            || registry.at(row).Location.empty() || registry.at(row).Administrator.empty())
            return false;
    return true;
}

void windowSearch(double loss, int runs)
{
    const auto simulator = fleet(kWindowPrinters);
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        loseDatagrams(*simulator, kWindowPrinters, loss, run + 1);
        ui::TMainForm form(ui::SearchScope::LoopbackOnly);
        QElapsedTimer clock;
        clock.start();
        form.findChild<QPushButton*>("Button1")->click();
        const bool done = spinUntil([&] { return complete(form.printers(), kWindowPrinters); }, kWindowPatienceMs);
        figures.add(done, clock.nsecsElapsed() / 1e6);
    }
    figures.print("window Search, 12 printers, within 8 s", loss);
}

int runCli(const QStringList& arguments, int boundMs)
{
    QProcess cli;
    cli.start(RECEIPTNET_CLI, arguments);
    if (!cli.waitForFinished(boundMs)) {
        cli.kill();
        cli.waitForFinished();
        return -1;
    }
    return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
}

void configureLocation(double loss, int runs)
{
    const auto simulator = fleet(1);
    const std::string printer = sim::PrinterSimulator::makePrinter(0).address;
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        loseDatagrams(*simulator, 1, loss, run + 1);
        QElapsedTimer clock;
        clock.start();
        const int exit = runCli({"configure", "--printer", QString::fromStdString(printer), "--interface",
                                 "127.0.0.1", "--location", QStringLiteral("Salle %1").arg(run)},
                                60000);
        const bool took = simulator->printer(printer).configured.Location == "Salle " + std::to_string(run);
        figures.add(exit == 0 && took, clock.nsecsElapsed() / 1e6);
    }
    figures.print("configure --location", loss);
}

bool answersAt(const sim::PrinterSimulator& simulator, const std::string& address)
{
    try {
        return simulator.printer(address).address == address;
    } catch (const std::out_of_range&) {
        return false;
    }
}

// Back and forth between two addresses; a run that leaves the printer
// elsewhere than asked is a failure, and the next run starts where it is.
void configureMove(double loss, int runs)
{
    const auto simulator = fleet(1);
    const std::string addresses[] = {sim::PrinterSimulator::makePrinter(0).address, "127.0.0.60"};
    std::string at = addresses[0];
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        simulator->modify(at, [&](sim::VirtualPrinter& p) {
            p.lossShare = loss;
            p.lossSeed = std::uint64_t(run + 1);
            p.applyDelay = 2s;
        });
        const std::string to = at == addresses[0] ? addresses[1] : addresses[0];
        QElapsedTimer clock;
        clock.start();
        const int exit = runCli({"configure", "--printer", QString::fromStdString(at), "--interface", "127.0.0.1",
                                 "--ip", QString::fromStdString(to)},
                                90000);
        const bool moved = answersAt(*simulator, to);
        figures.add(exit == 0 && moved, clock.nsecsElapsed() / 1e6);
        if (moved)
            at = to;
    }
    figures.print("configure --ip, printer takes 2 s", loss);
}

void plan(double loss, std::size_t printers, int run)
{
    const auto simulator = fleet(printers);
    loseDatagrams(*simulator, printers, loss, std::uint64_t(run + 1));
    QTemporaryFile file;
    file.open();
    file.write("mac,location\n");
    for (std::size_t i = 0; i < printers; ++i) {
        const sim::VirtualPrinter p = sim::PrinterSimulator::makePrinter(i);
        char row[64];
        std::snprintf(row, sizeof row, "%02X%02X%02X%02X%02X%02X,Plan %zu\n", p.mac[0], p.mac[1], p.mac[2], p.mac[3],
                      p.mac[4], p.mac[5], i);
        file.write(row);
    }
    file.flush();
    QElapsedTimer clock;
    clock.start();
    runCli({"configure", "--plan", file.fileName(), "--interface", "127.0.0.1"}, 600000);
    const double ms = clock.nsecsElapsed() / 1e6;
    Figures figures;
    for (std::size_t i = 0; i < printers; ++i) {
        const std::string address = sim::PrinterSimulator::makePrinter(i).address;
        figures.add(simulator->printer(address).configured.Location == "Plan " + std::to_string(i), ms);
    }
    char what[64];
    std::snprintf(what, sizeof what, "plan of %zu printers, rows as asked", printers);
    figures.ms = {ms};
    figures.print(what, loss);
}

} // namespace

int main(int argc, char** argv)
{
    sim::requirePrivateNetwork();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::size_t planPrinters = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 200;
    const QStringList parts = QString::fromLocal8Bit(argc > 3 ? argv[3] : "search,configure,move,plan").split(',');
    const double losses[] = {0, 0.05, 0.10, 0.20};
    for (const double loss : losses)
        if (parts.contains("search"))
            windowSearch(loss, runs);
    for (const double loss : losses)
        if (parts.contains("configure"))
            configureLocation(loss, runs);
    for (const double loss : losses)
        if (parts.contains("move"))
            configureMove(loss, runs);
    for (const double loss : losses)
        if (parts.contains("plan"))
            plan(loss, planPrinters, 0);
    return 0;
}
