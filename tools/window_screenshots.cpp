// SPDX-License-Identifier: Apache-2.0
// Takes screenshots of the main window on a real X server (Xvfb, through
// tools/screenshots.sh) against simulated printers: at start, after a
// search, the selection prompt, an error box, the configuration dialog filled
// from a printer, the window and dialog in English, and the box a failed
// configuration brings. For looking at them
// with one's own eyes: that texts fit their controls and nothing overlaps.
//   window_screenshots OUTPUT_DIR

#include "sim/printer_simulator.h"
#include "sim/private_network.h"
#include "ui/main_form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

using receiptnet::sim::PrinterSimulator;

void spinUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void settle()
{
    spinUntil([] { return false; }, 300);
}

void shoot(const QDir& folder, const char* name)
{
    const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// Clicks button and, once the modal dialog it opens (a message box or the
// configuration dialog) has been drawn, takes the screenshot and closes it.
void shootBox(const QDir& folder, const char* name, QPushButton* button)
{
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            watcher.stop();
            settle();
            shoot(folder, name);
            box->reject();
        }
    });
    watcher.start(20);
    button->click();
    spinUntil([&] { return !watcher.isActive(); }, 10000);
}

} // namespace

int main(int argc, char** argv)
{
    receiptnet::sim::requirePrivateNetwork();
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_screenshots OUTPUT_DIR\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    // Three printers, one per caption form; the first refuses print jobs.
    PrinterSimulator simulator;
    for (std::size_t index = 0; index < 3; ++index) {
        auto printer = PrinterSimulator::makePrinter(index);
        if (index == 0)
            printer.printPort = receiptnet::sim::PrintPort::Refuse;
        if (index == 1)
            printer.configured.Location.clear();
        if (index == 2)
            printer.configured.Location = "Caisse principale, rez-de-chauss\xE9" "e"; // Windows-1252
        simulator.addPrinter(printer);
    }
    simulator.start();

    receiptnet::ui::TMainForm form(receiptnet::ui::SearchScope::LoopbackOnly);
    receiptnet::ui::TConfigForm configForm(
        [&form]() -> receiptnet::TPrinterInfo& { return form.SelectedPrinter(); }, &form);
    form.setConfigForm(&configForm);
    form.show();
    settle();
    shoot(folder, "1-start");

    form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    spinUntil([&] { return form.printers().size() == 3 && !form.printers().at(2).Administrator.empty(); }, 10000);
    settle();
    shoot(folder, "2-after-search");

    shootBox(folder, "3-selection-prompt", form.findChild<QPushButton*>(QStringLiteral("Button2")));

    auto* list = form.findChild<QListView*>(QStringLiteral("ListBox1"));
    list->setCurrentIndex(list->model()->index(0, 0));
    shootBox(folder, "4-error-box", form.findChild<QPushButton*>(QStringLiteral("Button4")));

    // The printer with the longest location fills the dialog.
    list->setCurrentIndex(list->model()->index(2, 0));
    auto* configure = form.findChild<QPushButton*>(QStringLiteral("Button7"));
    shootBox(folder, "5-configuration", configure);

    // The English texts in the same boxes.
    QMetaObject::invokeMethod(form.findChild<QObject*>(QStringLiteral("Image3")), "clicked");
    settle();
    shoot(folder, "6-english");
    shootBox(folder, "7-configuration-english", configure);

    // A printer that stops answering mid-exchange: once its step is given
    // up, the box that names it.
    simulator.modify(form.printers().at(2).IP, [](receiptnet::sim::VirtualPrinter& p) {
        p.condition.answersBeforeSilence = 2;
    });
    QTimer okWhenOpen;
    QObject::connect(&okWhenOpen, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != &configForm)
            return;
        okWhenOpen.stop();
        configForm.findChild<QLineEdit*>(QStringLiteral("Edit12"))->setText(QStringLiteral("Comptoir"));
        configForm.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    okWhenOpen.start(20);
    configure->click();
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            watcher.stop();
            settle();
            shoot(folder, "8-configuration-failed-english");
            box->accept();
        }
    });
    watcher.start(20);
    spinUntil([&] { return !watcher.isActive(); }, 15000);
    return 0;
}
