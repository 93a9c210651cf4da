// SPDX-License-Identifier: Apache-2.0
#include "command_line.h"

#include "program/program_arguments.h"

namespace receiptnet::cli {

std::optional<int> parseArguments(QCommandLineParser& parser, const char* command, const QStringList& arguments,
                                  qsizetype maxPositional)
{
    // Usage and error lines show the command as "receiptnet-cli COMMAND".
    return program::parseArguments(parser, std::string("receiptnet-cli ") + command, arguments, maxPositional);
}

std::optional<std::uint16_t> portNumber(const QString& text)
{
    bool valid = false;
    // toUInt clears valid for text that is not a whole number. Zero and anything above 65535 are
    // refused as well, so the cast cannot wrap.
    const uint port = text.toUInt(&valid);
    if (!valid || port == 0 || port > 65535)
        return std::nullopt;
    return std::uint16_t(port);
}

std::string forTerminal(std::string message)
{
    // Only the CR is erased. The search resumes at the same index, where the LF now sits, so
    // "a\r\nb" becomes "a\nb" and no pair is skipped.
    for (std::size_t at = message.find("\r\n"); at != std::string::npos; at = message.find("\r\n", at))
        message.erase(at, 1);
    return message;
}

std::string networkFailureLine(const char* command, const std::string& where, const std::string& message)
{
    return std::string(command) + ": " + where + ": " + forTerminal(message);
}

} // namespace receiptnet::cli
