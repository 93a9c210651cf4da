// SPDX-License-Identifier: Apache-2.0
#pragma once

// The options of `discover` that go beyond one probe and a fixed wait:
// when the list is complete, unicast targets and their rate, watching.

#include "seconds_option.h"

#include "discovery/address_range.h"
#include "discovery/discovery_session.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <optional>
#include <string>

namespace receiptnet::cli {

/// --wait of a search: none at all up to a day.
inline constexpr SecondsRule kSearchWait{true, 24 * 3600, "a number of seconds"};

class DiscoveryOptions {
public:
    DiscoveryOptions();

    /// Adds every option, --watch included.
    void addTo(QCommandLineParser& parser) const;
    /// Adds the options of one search, without --watch.
    void addSearchTo(QCommandLineParser& parser) const;

    /// The plan the options ask for, bounded by waitSeconds. When --wait was
    /// not given, a target sweep gets the time it needs at its rate on top of
    /// the default wait. Throws std::invalid_argument with a message for the
    /// user when an option's value is refused.
    discovery::DiscoveryPlan plan(const QCommandLineParser& parser, double waitSeconds, bool waitGiven) const;

    /// Seconds from the start of one watch pass to the next; none when not watching.
    std::optional<double> watchSeconds(const QCommandLineParser& parser) const;

private:
    QCommandLineOption quiet_;
    QCommandLineOption target_;
    QCommandLineOption rate_;
    QCommandLineOption noBroadcast_;
    QCommandLineOption watch_;
};

/// Why a text is no address, block or range, for --target and the like.
std::string rangeRefusalWords(const discovery::RangeRefused& refused);

/// --watch takes its number of seconds optionally, which the parser cannot
/// say: a --watch not followed by a number gets the default spelled out.
QStringList withWatchValues(const QStringList& arguments);

} // namespace receiptnet::cli
