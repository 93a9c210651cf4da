// SPDX-License-Identifier: Apache-2.0
// receiptnet-cli: the printer tools for scripts and terminals, on the same
// core and network layer as the window.

#include "cli_command.h"

#include "program/program_arguments.h"
#include "program/runtime_folder.h"

#include <QCoreApplication>

#include <clocale>
#include <cstdio>
#include <string_view>

namespace {

struct Subcommand {
    std::string_view name;
    receiptnet::cli::CommandFunction run;
    std::string_view summary;
};

constexpr Subcommand kSubcommands[] = {
    {"discover", receiptnet::cli::runDiscover, "find the printers on a local network"},
    {"print", receiptnet::cli::runPrint, "send one print job to a printer's raw print port"},
    {"configure", receiptnet::cli::runConfigure, "change a printer's network settings, location and administrator"},
    {"status", receiptnet::cli::runStatus, "tell whether a printer can print, and why not"},
    {"preview", receiptnet::cli::runPreview, "draw a job file as the printer would print it"},
};

int usage(FILE* to)
{
    std::fprintf(to, "usage: receiptnet-cli COMMAND [OPTIONS]\n\ncommands:\n");
    for (const auto& sub : kSubcommands)
        std::fprintf(to, "  %-10.*s %.*s\n", int(sub.name.size()), sub.name.data(), int(sub.summary.size()),
                     sub.summary.data());
    std::fprintf(to, "\n'receiptnet-cli COMMAND --help' (or 'receiptnet-cli help COMMAND') describes a command; "
                     "--version shows the version.\n");
    return to == stdout ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    receiptnet::program::useRuntimeFolderQuietly();
    const QCoreApplication app(argc, argv);
    // Qt sets the user's locale for the C library too; numbers are read with
    // a point whatever the locale (--wait 0.3), so they are written with one.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName("receiptnet-cli");
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty())
        return usage(stderr);
    QString name = arguments.takeFirst();
    // "help COMMAND" is "COMMAND --help".
    if (name == "help" && !arguments.isEmpty()) {
        name = arguments.takeFirst();
        arguments = QStringList{"--help"};
    }
    if (name == "--help" || name == "-h" || name == "help")
        return usage(stdout);
    if (name == "--version") {
        std::printf("%s\n", receiptnet::program::versionLine("receiptnet-cli").c_str());
        return 0;
    }
    for (const auto& sub : kSubcommands)
        if (name == QLatin1StringView(sub.name.data(), qsizetype(sub.name.size())))
            return sub.run(arguments);
    std::fprintf(stderr, "receiptnet-cli: unknown command '%s'\n\n", qPrintable(name));
    return usage(stderr);
}
