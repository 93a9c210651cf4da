// SPDX-License-Identifier: Apache-2.0
#pragma once

// Options that take a number of seconds: what each accepts, and the one
// check every command makes of them.

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace receiptnet::cli {

/// What an option's seconds may be, and the words that refuse anything else.
struct SecondsRule {
    bool zeroAllowed = false; // 0 itself (a wait that may be none), else above 0
    double longest = 3600;
    const char* needs = "a number of seconds up to 3600"; // completes "--OPTION needs "
};

/// The option's value in seconds: a finite number within the rule. Throws
/// std::invalid_argument "--OPTION needs ..." for anything else.
double readSeconds(const QCommandLineParser& parser, const QCommandLineOption& option, const SecondsRule& rule);

} // namespace receiptnet::cli
