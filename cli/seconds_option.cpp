// SPDX-License-Identifier: Apache-2.0
#include "seconds_option.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace receiptnet::cli {

double readSeconds(const QCommandLineParser& parser, const QCommandLineOption& option, const SecondsRule& rule)
{
    bool valid = false;
    const double seconds = parser.value(option).toDouble(&valid);
    // toDouble takes "inf" and "nan"; neither is a wait.
    if (!valid || !std::isfinite(seconds) || seconds < 0 || (seconds == 0 && !rule.zeroAllowed)
        || seconds > rule.longest)
        throw std::invalid_argument("--" + option.names().front().toStdString() + " needs " + rule.needs);
    return seconds;
}

} // namespace receiptnet::cli
