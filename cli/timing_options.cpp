// SPDX-License-Identifier: Apache-2.0
#include "timing_options.h"

#include "seconds_option.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace receiptnet::cli {
namespace {

// Default-built timing whose values both the help texts and the option defaults show.
const net::ConfigurationTiming kDefaults;

// Seconds to whole milliseconds, rounded to nearest, e.g. 2.5 gives 2500.
std::chrono::milliseconds milliseconds(double seconds)
{
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

} // namespace

TimingOptions::TimingOptions()
    : timeout_("timeout",
               QStringLiteral("Seconds a step of the exchange waits for its reply before it is given up; its "
                              "datagrams are sent %1 times in that while (default %2).")
                   .arg(kDefaults.sendsPerStep)
                   .arg(std::chrono::duration<double>(kDefaults.stepBound()).count()),
               "S", QString::number(std::chrono::duration<double>(kDefaults.stepBound()).count()))
    , moveWait_("move-wait",
                QStringLiteral("Seconds a moved printer has to answer at its new address, asked again every %1 ms "
                               "(default %2).")
                    .arg(kDefaults.moveResend.count())
                    .arg(kDefaults.moveBound.count() / 1000),
                "S", QString::number(kDefaults.moveBound.count() / 1000))
{
}

void TimingOptions::addTo(QCommandLineParser& parser) const
{
    parser.addOptions({timeout_, moveWait_});
}

net::ConfigurationTiming TimingOptions::timing(const QCommandLineParser& parser) const
{
    // Starts from the default timing, so sendsPerStep and the rest stay, and only resendAfter and
    // moveBound change; resendAfter is the timeout integer-divided by sendsPerStep, e.g. 2 s over
    // 4 sends gives 500 ms, floored at 1 ms so a zero or tiny timeout never gives a zero interval.
    net::ConfigurationTiming timing;
    // The same number of sends, spread over the time given.
    timing.resendAfter = std::max(milliseconds(readSeconds(parser, timeout_, {})) / timing.sendsPerStep,
                                  std::chrono::milliseconds{1});
    // The move wait is taken as given, with no floor.
    timing.moveBound = milliseconds(readSeconds(parser, moveWait_, {}));
    return timing;
}

} // namespace receiptnet::cli
