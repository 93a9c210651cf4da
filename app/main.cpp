// SPDX-License-Identifier: Apache-2.0
// receiptnet: the desktop program. Finds EPSON network receipt printers,
// lists them, and sends them print tests. With --demo it also plays three
// printers on loopback, for trying it out with no printer at hand.

#include "demo_printers.h"
#include "window_system.h"

#include "program/program_arguments.h"
#include "program/runtime_folder.h"
#include "program/version.h"
#include "ui/config_form.h"
#include "ui/form_text_error.h"
#include "ui/language_setting.h"
#include "ui/main_form.h"
#include "ui/message_boxes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <variant>

namespace {

using namespace receiptnet;

struct Arguments {
    bool demo = false;
};

// Read before the application object is made: help, version and refused
// arguments need no display, and a display is what QApplication looks for.
std::variant<Arguments, int> parseArguments(int argc, char** argv)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Finds EPSON network receipt printers and sends them print tests.");
    const QCommandLineOption demoOption(
        "demo", "Also start three simulated printers on loopback, search on loopback only, and keep the jobs "
                "they receive in the folder printed at start.");
    parser.addOption(demoOption);
    if (const auto exitCode = program::parseArguments(parser, "receiptnet", program::argumentsAfterName(argc, argv)))
        return *exitCode;
    return Arguments{parser.isSet(demoOption)};
}

} // namespace

int main(int argc, char** argv)
{
    const auto parsed = parseArguments(argc, argv);
    if (const int* exitCode = std::get_if<int>(&parsed))
        return *exitCode;
    const Arguments& arguments = std::get<Arguments>(parsed);

    // 1. The application.
    program::useRuntimeFolderQuietly();
    const auto application = app::openWindowSystem(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ui::kApplicationTitle));
    QApplication::setApplicationVersion(QString::fromUtf8(program::kVersion.data(), qsizetype(program::kVersion.size())));
    // The installed desktop entry and icon, found by name.
    QApplication::setDesktopFileName(QStringLiteral("receiptnet"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("receiptnet")));

    // The demo's printers answer before the window can search.
    std::optional<app::DemoPrinters> demo;
    if (arguments.demo) {
        std::filesystem::path folder;
        try {
            folder = app::DemoPrinters::defaultJobFolder();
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
    // The language last chosen with the flags, kept for the next start.
    if (const auto language = ui::savedLanguage()) {
        try {
            MainForm.useLanguage(*language);
        } catch (const ui::FormTextError& error) {
            std::fprintf(stderr, "receiptnet: the texts of language %s cannot be applied: %s\n",
                         qPrintable(*language), error.what());
        }
    }
    QObject::connect(&MainForm, &ui::TMainForm::languageChosen, &ui::saveLanguage);

    // 4. Run until the main window is closed.
    MainForm.show();
    QApplication::exec();

    // 5. The windows go in the reverse order of their creation, the dialog
    // first; the demo's printers outlive them.
    return 0;
}
