// SPDX-License-Identifier: Apache-2.0
#pragma once

// The options of a real-time status enquiry, for `status` and for
// `discover --status` alike.

#include "net/status_survey.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace receiptnet::cli {

/// How the printers' statuses are to be asked.
struct StatusAsk {
    std::uint16_t port = 0;
    std::chrono::milliseconds bound{};
    double seconds = 0; // bound as given, for messages
    std::size_t atOnce = 0;
};

class StatusOptions {
public:
    StatusOptions();

    void addTo(QCommandLineParser& parser) const;

    /// What the options ask; throws std::invalid_argument with a message for
    /// the user when a value is refused.
    StatusAsk ask(const QCommandLineParser& parser) const;

private:
    QCommandLineOption port_;
    QCommandLineOption timeout_;
    QCommandLineOption atOnce_;
};

/// Every host's status as `ask` says, with the printers asked so far shown
/// as progress on a terminal. Blocks until all are over.
std::vector<net::StatusOutcome> surveyShowingProgress(const std::vector<std::string>& hosts, const StatusAsk& ask);

} // namespace receiptnet::cli
