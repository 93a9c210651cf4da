// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QStringList>

namespace receiptnet::cli {

/// A subcommand: takes its own arguments (after its name) and returns the
/// process exit code. Runs with a QCoreApplication already in place;
/// print --image loads the picture module (picture_module.h).
using CommandFunction = int (*)(const QStringList& arguments);

/// Finds the printers on a local network, once or watching (--watch).
int runDiscover(const QStringList& arguments);
/// Sends one print job (--text, --bitmap, --cut, --drawer, --barcode, --file or --image) to --printer.
int runPrint(const QStringList& arguments);
/// Changes one printer's settings as the configuration dialog would.
int runConfigure(const QStringList& arguments);
/// configure --plan: many printers' settings from a CSV plan.
int runPlan(const QStringList& arguments);
/// Asks a printer for its real-time status and tells whether it can print.
int runStatus(const QStringList& arguments);
/// Draws a job file as the printer would print it, to a PNG.
int runPreview(const QStringList& arguments);

} // namespace receiptnet::cli
