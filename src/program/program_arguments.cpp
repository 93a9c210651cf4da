// SPDX-License-Identifier: Apache-2.0
#include "program/program_arguments.h"

#include "program/version.h"

#include <QRegularExpression>

#include <cstdio>

namespace receiptnet::program {
namespace {

// Qt's help names the program by argv[0], or by a placeholder before there
// is an application object; ours is named as the user typed it, with the
// subcommand. What follows "[options]" (the positional arguments) stays.
QString usageLine(const QCommandLineParser& parser, std::string_view name)
{
    const QString help = parser.helpText();
    const QString first = help.left(help.indexOf('\n'));
    const qsizetype options = first.indexOf(QLatin1String(" [options]"));
    return "Usage: " + QString::fromUtf8(name.data(), qsizetype(name.size())) + first.mid(options);
}

} // namespace

std::string versionLine(std::string_view program)
{
    return std::string(program) + " " + std::string(kVersion);
}

int refuseArguments(std::string_view name, std::string_view reason, std::string_view usageLine)
{
    std::fprintf(stderr, "%.*s: %.*s\n%.*s\nTry '%.*s --help' for the options.\n", int(name.size()), name.data(),
                 int(reason.size()), reason.data(), int(usageLine.size()), usageLine.data(), int(name.size()),
                 name.data());
    return 2;
}

std::optional<int> parseArguments(QCommandLineParser& parser, std::string_view name, const QStringList& arguments,
                                  qsizetype maxPositional)
{
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption version("version", "Show the program's version.");
    parser.addOptions({help, version});
    const auto refuse = [&](const QString& reason) {
        return refuseArguments(name, reason.toStdString(), usageLine(parser, name).toStdString());
    };
    if (!parser.parse(QStringList{QString::fromUtf8(name.data(), qsizetype(name.size()))} + arguments))
        return refuse(parser.errorText());
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text.replace(0, text.indexOf('\n'), usageLine(parser, name));
        // An option whose value may be left out is named "[VALUE]"; Qt
        // writes every value in angle brackets, two characters that the
        // padding keeps the descriptions' column for.
        text.replace(QRegularExpression(QStringLiteral("<(\\[[^\\]]*\\])>")), QStringLiteral("\\1  "));
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        const std::string program(name.substr(0, name.find(' ')));
        std::printf("%s\n", versionLine(program).c_str());
        return 0;
    }
    if (parser.positionalArguments().size() > maxPositional)
        return refuse("unexpected argument '" + parser.positionalArguments().at(maxPositional) + "'");
    return std::nullopt;
}

QStringList argumentsAfterName(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace receiptnet::program
