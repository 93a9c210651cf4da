// SPDX-License-Identifier: Apache-2.0
// A full configuration with three changes (location, administrator and a
// move to another address) against a simulated printer on loopback:
//  - on the real windows, from the click on OK to the printer's row showing
//    its new address (the end of the exchange);
//  - with receiptnet-cli configure, from the program's start to its report,
//    which includes reading the printer first and asking it again at its
//    new address;
//  - the same with a move alone, for printers that take 0, 2 and 5 s to
//    answer at their new address: the time until the command has seen it
//    answer there.
// Every run moves the printer back and forth between two addresses.
//
// Builds the windows on Qt's offscreen platform and opens sockets; run inside
// a private network namespace:
//   scripts/in-netns.sh build/release/bench/configuration_bench [runs]

#include "protocol/configuration_sequence.h"
#include "sim/printer_simulator.h"
#include "sim/private_network.h"
#include "ui/config_form.h"
#include "ui/main_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace receiptnet;

namespace {

constexpr const char* kAddresses[] = {"127.0.0.2", "127.0.0.60"};

bool spinUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

void printFigures(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s runs %3zu  median %7.2f ms  min %7.2f ms  max %7.2f ms\n", what, ms.size(), ms[ms.size() / 2],
                ms.front(), ms.back());
}

// OK clicked with three edits; done once the row shows the new address.
std::vector<double> throughTheWindows(int runs)
{
    ui::TMainForm form(ui::SearchScope::LoopbackOnly);
    ui::TConfigForm dialog([&form]() -> TPrinterInfo& { return form.SelectedPrinter(); }, &form);
    form.setConfigForm(&dialog);
    form.findChild<QPushButton*>("Button1")->click();
    if (!spinUntil([&] { return form.printers().size() == 1 && !form.printers().at(0).Administrator.empty(); })) {
        std::fprintf(stderr, "the printer was not found\n");
        std::exit(1);
    }
    auto* list = form.findChild<QListView*>("ListBox1");
    list->setCurrentIndex(list->model()->index(0, 0));

    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        const char* target = kAddresses[(run + 1) % 2];
        QElapsedTimer clock;
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChild<QLineEdit*>("Edit12")->setText(QStringLiteral("Comptoir %1").arg(run));
            dialog.findChild<QLineEdit*>("Edit13")->setText(QStringLiteral("Caissier %1").arg(run));
            dialog.findChild<QLineEdit*>("Edit9")->setText(QString::fromLatin1(target));
            clock.start();
            dialog.findChild<QPushButton*>("Button1")->click();
        });
        form.findChild<QPushButton*>("Button7")->click();
        const QString shown = QStringLiteral("(TM-T88V, %1)").arg(QString::fromLatin1(target));
        if (!spinUntil([&] {
                return protocol::configurationProgress(form.printers().at(0)).addressChanged
                       && list->model()->index(0, 0).data().toString().endsWith(shown);
            })) {
            std::fprintf(stderr, "run %d did not end\n", run);
            std::exit(1);
        }
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    return ms;
}

// withEdits: the location and administrator change too; else the move alone.
std::vector<double> throughTheCommandLine(int runs, bool withEdits)
{
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        const QString from = QString::fromLatin1(kAddresses[run % 2]);
        const QString to = QString::fromLatin1(kAddresses[(run + 1) % 2]);
        QStringList arguments{"configure", "--printer", from, "--ip", to};
        if (withEdits)
            arguments << "--location" << QStringLiteral("Salle %1").arg(run) << "--administrator"
                      << QStringLiteral("Marie %1").arg(run);
        QProcess cli;
        QElapsedTimer clock;
        clock.start();
        cli.start(RECEIPTNET_CLI, arguments);
        if (!cli.waitForFinished(30000) || cli.exitCode() != 0) {
            std::fprintf(stderr, "run %d: %s%s\n", run, cli.readAllStandardOutput().constData(),
                         cli.readAllStandardError().constData());
            std::exit(1);
        }
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    sim::requirePrivateNetwork();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 50;

    sim::PrinterSimulator simulator;
    sim::VirtualPrinter printer = sim::PrinterSimulator::makePrinter(0);
    printer.applyDelay = std::chrono::milliseconds(0);
    simulator.addPrinter(printer);
    simulator.start();

    // An even number of runs leaves the printer where it started.
    printFigures("OK to end state, three changes (windows)", throughTheWindows(runs - runs % 2));
    printFigures("receiptnet-cli configure, start to report", throughTheCommandLine(runs - runs % 2, true));

    // Slow printers take seconds a run: a few runs each tell enough.
    for (const int seconds : {0, 2, 5}) {
        simulator.modify(kAddresses[0], [&](sim::VirtualPrinter& p) { p.applyDelay = std::chrono::seconds(seconds); });
        char what[64];
        std::snprintf(what, sizeof what, "move, apply delay %d s: start to answers there", seconds);
        printFigures(what, throughTheCommandLine(seconds == 0 ? runs - runs % 2 : 4, false));
    }
    return 0;
}
