// SPDX-License-Identifier: Apache-2.0
#pragma once

// A printer's real-time status as the command line shows it: the verdict in
// words, its columns in JSON and CSV (the same for `status` and for
// `discover --status`), and the exit code a set of printers makes.

#include "net/status_survey.h"

#include <QJsonObject>

#include <string>
#include <vector>

namespace receiptnet::cli {

enum StatusExitCode { kStatusReady = 0, kStatusUnreachable = 1, kStatusWrongArguments = 2, kStatusCannotPrint = 3 };

/// "ready to print", "cannot print (cover open, paper out)", "not reached
/// (the socket error)", or why its answers cannot be taken.
std::string statusVerdict(const net::StatusOutcome& outcome, double waitSeconds);

/// Every status bit on a line of its own, "yes" or "no".
std::string statusBitLines(const net::StatusOutcome& outcome);

/// reached, answered (and answeredRequests short of all), ready and a key
/// per status bit once every request was answered; statusFailure when not reached.
QJsonObject statusJson(const net::StatusOutcome& outcome);

/// The status columns' names, each after a comma, for a CSV header.
std::string statusCsvHeader();
/// The status columns of one printer, each after a comma; the bits are
/// empty unless every request was answered.
std::string statusCsvCells(const net::StatusOutcome& outcome);

/// 1 when any printer was not reached or did not answer, else 3 when any
/// cannot print, else 0.
int statusExitCode(const std::vector<net::StatusOutcome>& outcomes);

} // namespace receiptnet::cli
