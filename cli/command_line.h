// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QCommandLineParser>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

namespace receiptnet::cli {

/// Parses a subcommand's arguments with --help and --version, named as
/// "receiptnet-cli COMMAND": help or version shown (exit code 0), arguments
/// refused (message and usage line on standard error, exit code 2; more than
/// `maxPositional` arguments without an option are refused too). Returns the
/// exit code when the command must end now.
std::optional<int> parseArguments(QCommandLineParser& parser, const char* command, const QStringList& arguments,
                                  qsizetype maxPositional = 0);

/// The request read() makes of a command's options; when it refuses a value
/// (std::invalid_argument), says why on standard error after the command's
/// name and returns none, for exit code 2.
template <typename Read>
auto requestOrRefusal(const char* name, Read read) -> std::optional<decltype(read())>
{
    try {
        return read();
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return std::nullopt;
    }
}

/// A TCP port number the user typed, 1 to 65535; none when it is not one.
std::optional<std::uint16_t> portNumber(const QString& text);

/// A message as a terminal shows it: the network layer's CR LF line breaks
/// become plain line feeds.
std::string forTerminal(std::string message);

/// A network failure as a terminal shows it: "COMMAND: WHERE: message", so
/// that a script's log tells which printer (or which local address) failed.
std::string networkFailureLine(const char* command, const std::string& where, const std::string& message);

} // namespace receiptnet::cli
