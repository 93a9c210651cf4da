#pragma once

#include <QCommandLineParser>
#include <QStringList>

#include <optional>
#include <string>

namespace receiptnet::cli {

/// Adds --help, parses a subcommand's arguments and deals with the two ends
/// that need no work: help shown (exit code 0), arguments refused (message on
/// standard error, exit code 2; more than `maxPositional` arguments without
/// an option are refused too). Returns the exit code when the command must
/// end now.
std::optional<int> parseArguments(QCommandLineParser& parser, const char* command, const QStringList& arguments,
                                  qsizetype maxPositional = 0);

/// A message as a terminal shows it: the network layer's CR LF line breaks
/// become plain line feeds.
std::string forTerminal(std::string message);

} // namespace receiptnet::cli
