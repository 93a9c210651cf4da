// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QCommandLineParser>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

namespace receiptnet::program {

/// "NAME VERSION" as --version prints it.
std::string versionLine(std::string_view program);

/// Adds --help and --version to `parser`, parses `arguments` (without the
/// program's own name) and deals with the ends that need no work: help or
/// version shown on standard output (exit code 0); arguments refused,
/// including more than `maxPositional` without an option, with the reason
/// and a usage line on standard error (exit code 2). Returns the exit code
/// when the program must end now. Needs no application object, so it runs
/// before any display is looked for. `name` is how the help and the messages
/// name the program ("receiptnet-cli discover").
std::optional<int> parseArguments(QCommandLineParser& parser, std::string_view name, const QStringList& arguments,
                                  qsizetype maxPositional = 0);

/// Refuses the arguments: "NAME: reason", the usage line and where the help
/// is, on standard error. Returns exit code 2.
int refuseArguments(std::string_view name, std::string_view reason, std::string_view usageLine);

/// argv without the program's own name, as Qt would decode it.
QStringList argumentsAfterName(int argc, char** argv);

} // namespace receiptnet::program
