// SPDX-License-Identifier: Apache-2.0
#include "discovery_options.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <variant>

namespace receiptnet::cli {
namespace {

// Kept as text because withWatchValues inserts it into the argument list, where the parser then
// reads it like a typed value.
constexpr const char* kDefaultWatchSeconds = "10";
constexpr double kDefaultRate = 1000;
// One day caps every duration the options yield: --quiet, --watch and the search bound.
constexpr double kLongestSeconds = 24 * 3600;

// A number the user typed, within [low, high]; low itself only when allowed.
double number(const QString& text, const char* option, double low, double high, bool lowAllowed)
{
    // NaN is reported as "needs a number", while infinities and out-of-range values get "out of
    // range". lowAllowed decides the low end: --quiet 0 is taken, but --rate 0 and --watch 0 are
    // refused.
    bool valid = false;
    const double value = text.toDouble(&valid);
    if (!valid || std::isnan(value))
        throw std::invalid_argument(std::string(option) + " needs a number, not \"" + text.toStdString() + "\"");
    if (!std::isfinite(value) || value < low || (!lowAllowed && value == low) || value > high)
        throw std::invalid_argument(std::string(option) + " is out of range: " + text.toStdString());
    return value;
}

} // namespace

std::string rangeRefusalWords(const discovery::RangeRefused& refused)
{
    switch (refused.reason) {
    case discovery::RangeFault::NotAnAddress: return "not an IPv4 address, block or range: " + refused.text;
    case discovery::RangeFault::BadPrefix: return "a prefix length is 0 to 32: " + refused.text;
    case discovery::RangeFault::Reversed: return "a range runs from its lower address to its higher: " + refused.text;
    }
    // Reached only by a reason value outside the enum's three cases; the result is then an empty
    // text.
    return {};
}

DiscoveryOptions::DiscoveryOptions()
    : quiet_("quiet", "Milliseconds without news after which a list whose every chain is complete is final (default 300).",
             "MS", "300")
    , target_("target",
              "Also probe each address of ADDR, ADDR/PREFIX or FIRST-LAST by unicast, for printers on other subnets "
              "(repeatable). A range larger than a /16 needs --rate.",
              "RANGE")
    , rate_("rate", "Unicast probes per second to --target addresses (default 1000).", "PER_SECOND")
    , noBroadcast_("no-broadcast", "Probe the --target addresses only.")
    , watch_("watch",
             "Keep listening and search again every SECONDS (default 10), printing one line per change: a new "
             "printer, a changed field, a printer silent for two searches. Ends on SIGINT or SIGTERM.",
             "[SECONDS]")
{
}

void DiscoveryOptions::addTo(QCommandLineParser& parser) const
{
    addSearchTo(parser);
    parser.addOption(watch_);
}

void DiscoveryOptions::addSearchTo(QCommandLineParser& parser) const
{
    parser.addOptions({quiet_, target_, rate_, noBroadcast_});
}

discovery::DiscoveryPlan DiscoveryOptions::plan(const QCommandLineParser& parser, double waitSeconds,
                                                bool waitGiven) const
{
    discovery::DiscoveryPlan plan;
    // --quiet is read in milliseconds and rounded, from 0 up to 86,400,000 (one day).
    plan.quiet = std::chrono::milliseconds(std::llround(number(parser.value(quiet_), "--quiet", 0, kLongestSeconds * 1000, true)));
    const bool rateGiven = parser.isSet(rate_);
    // A given --rate must lie above 0 and at most 10,000,000 per second, so the sweep-time
    // division below never divides by zero.
    plan.targetsPerSecond = rateGiven ? number(parser.value(rate_), "--rate", 0, 1e7, false) : kDefaultRate;
    std::uint64_t targets = 0;
    for (const QString& text : parser.values(target_)) {
        const auto parsed = discovery::parseAddressRange(text.toStdString());
        if (const auto* refused = std::get_if<discovery::RangeRefused>(&parsed))
            throw std::invalid_argument(rangeRefusalWords(*refused));
        const discovery::AddressRange range = std::get<discovery::AddressRange>(parsed);
        // A range above kLargestRangeAtDefaultRate addresses is refused only when --rate is
        // absent; giving any rate, even the default 1000, lets it through.
        if (range.size() > discovery::kLargestRangeAtDefaultRate && !rateGiven)
            throw std::invalid_argument("--target " + text.toStdString()
                                        + " is larger than a /16: give --rate to sweep it on purpose");
        plan.targets.push_back(range);
        // Addresses are summed over every --target in 64 bits, so overlapping ranges count twice
        // towards the sweep time.
        targets += range.size();
    }
    plan.broadcast = !parser.isSet(noBroadcast_);
    // Without broadcast and without targets nothing would be probed at all.
    if (!plan.broadcast && plan.targets.empty())
        throw std::invalid_argument("--no-broadcast needs at least one --target");
    double bound = waitSeconds;
    // Example: waitSeconds 3 with one /16 target (65,536 addresses) at 1000 per second gives 3 +
    // 65.536 = 68.536 s. That becomes a bound of 68,536 ms after the one-day cap.
    if (!waitGiven)
        bound += static_cast<double>(targets) / plan.targetsPerSecond;
    plan.bound = std::chrono::milliseconds(std::llround(std::min(bound, kLongestSeconds) * 1000));
    return plan;
}

std::optional<double> DiscoveryOptions::watchSeconds(const QCommandLineParser& parser) const
{
    if (!parser.isSet(watch_))
        return std::nullopt;
    // The watch interval lies above 0 and at most one day, so passes cannot repeat without pause.
    return number(parser.value(watch_), "--watch", 0, kLongestSeconds, false);
}

// Example: "--watch --json" becomes "--watch 10 --json", and "--watch 5" is kept as it is. Only
// the exact text "--watch" is matched, so "--watch=5" passes through untouched. Any number
// following it, even a negative one, is taken as its value and judged later by watchSeconds.
QStringList withWatchValues(const QStringList& arguments)
{
    QStringList out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        out << arguments[i];
        if (arguments[i] != "--watch")
            continue;
        // A --watch that ends the argument list leaves isNumber false and so gets the default
        // appended.
        bool isNumber = false;
        if (i + 1 < arguments.size())
            arguments[i + 1].toDouble(&isNumber);
        if (isNumber)
            out << arguments[++i];
        else
            out << kDefaultWatchSeconds;
    }
    return out;
}

} // namespace receiptnet::cli
