// receiptnet: the desktop program. Finds EPSON network receipt printers,
// lists them, and sends them print tests. With --demo it also plays three
// printers on loopback, for trying it out with no printer at hand.

#include "demo_printers.h"

#include "ui/config_form.h"
#include "ui/main_form.h"
#include "ui/message_boxes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <cstdio>
#include <exception>
#include <optional>

namespace {

struct Arguments {
    bool demo = false;
};

Arguments parseArguments(const QApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Finds EPSON network receipt printers and sends them print tests.");
    parser.addHelpOption();
    const QCommandLineOption demoOption(
        "demo", "Also start three simulated printers on loopback, search on loopback only, and keep the jobs "
                "they receive in the folder printed at start.");
    parser.addOption(demoOption);
    parser.process(app);
    return {parser.isSet(demoOption)};
}

} // namespace

int main(int argc, char** argv)
{
    using namespace receiptnet;

    // 1. The application.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ui::kApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral(RECEIPTNET_VERSION));
    // The installed desktop entry and icon, found by name.
    QApplication::setDesktopFileName(QStringLiteral("receiptnet"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("receiptnet")));
    const Arguments arguments = parseArguments(app);

    // The demo's printers answer before the window can search.
    std::optional<app::DemoPrinters> demo;
    if (arguments.demo) {
        const auto folder = app::DemoPrinters::defaultJobFolder();
        try {
            demo.emplace(folder);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "receiptnet: the simulated printers cannot start: %s\n", error.what());
            return 1;
        }
        std::printf("Simulated printers at");
        for (const auto& address : demo->addresses())
            std::printf(" %s", address.c_str());
        std::printf("; the jobs they receive, and pictures of them, go to %s\n", folder.c_str());
        std::fflush(stdout);
    }

    // 2. The main window, first, so that it is the application's main window.
    ui::TMainForm MainForm(arguments.demo ? ui::SearchScope::LoopbackOnly : ui::SearchScope::AllInterfaces);

    // 3. The configuration dialog, hidden until it is asked for. It reads the
    // main window's selected printer each time it opens and at OK.
    ui::TConfigForm ConfigForm([&MainForm]() -> TPrinterInfo& { return MainForm.SelectedPrinter(); }, &MainForm);
    MainForm.setConfigForm(&ConfigForm);

    // 4. Run until the main window is closed.
    MainForm.show();
    QApplication::exec();

    // 5. The windows go in the reverse order of their creation, the dialog
    // first; the demo's printers outlive them.
    return 0;
}
