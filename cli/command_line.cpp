#include "command_line.h"

#include <cstdio>

namespace receiptnet::cli {

std::optional<int> parseArguments(QCommandLineParser& parser, const char* command, const QStringList& arguments,
                                  qsizetype maxPositional)
{
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    parser.addOption(help);
    const QString name = QString("receiptnet-cli ") + command;
    if (!parser.parse(QStringList{name} + arguments)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.positionalArguments().size() > maxPositional) {
        std::fprintf(stderr, "%s: unexpected argument '%s'\n", qPrintable(name),
                     qPrintable(parser.positionalArguments().at(maxPositional)));
        return 2;
    }
    if (parser.isSet(help)) {
        // The help text names the program by argv[0]; ours is a subcommand.
        QString text = parser.helpText();
        const qsizetype firstLineEnd = text.indexOf('\n');
        text.replace(0, firstLineEnd, "Usage: " + name + " [options]");
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    return std::nullopt;
}

std::string forTerminal(std::string message)
{
    for (std::size_t at = message.find("\r\n"); at != std::string::npos; at = message.find("\r\n", at))
        message.erase(at, 1);
    return message;
}

} // namespace receiptnet::cli
