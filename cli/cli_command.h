#pragma once

#include <QStringList>

namespace receiptnet::cli {

/// A subcommand: takes its own arguments (after its name) and returns the
/// process exit code. Runs with a QCoreApplication already in place.
using CommandFunction = int (*)(const QStringList& arguments);

int runDiscover(const QStringList& arguments);
/// Sends one print job (--text, --bitmap, --cut, --drawer or --barcode) to --printer.
int runPrint(const QStringList& arguments);

} // namespace receiptnet::cli
