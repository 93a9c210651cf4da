// SPDX-License-Identifier: Apache-2.0
#include "status_options.h"

#include "command_line.h"
#include "progress_line.h"
#include "seconds_option.h"

#include "net/status_survey.h"
#include "printing/raw_print_port.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace receiptnet::cli {

// Each option carries its default as text, so parser.value always has something to read: the raw
// print port, 2 seconds, and the survey's default at-once count.
StatusOptions::StatusOptions()
    : port_("port", "TCP port of the status requests (default 9100), e.g. a simulated printer's.", "N",
            QString::number(printing::kRawPrintPort))
    , timeout_("timeout", "Seconds to wait for each connection, and again for each of the four answers (default 2).",
               "S", "2")
    , atOnce_("at-once",
              "Printers asked at once at most (default " + QString::number(net::kDefaultStatusesAtOnce) + ", up to "
                  + QString::number(net::kMostStatusesAtOnce) + ").",
              "N", QString::number(net::kDefaultStatusesAtOnce))
{
}

void StatusOptions::addTo(QCommandLineParser& parser) const
{
    parser.addOptions({port_, timeout_, atOnce_});
}

// The bound is the timeout in whole milliseconds, e.g. 0.25 s gives 250 ms, while seconds keeps
// 0.25 for messages; an at-once that is not a whole number from 1 to kMostStatusesAtOnce is
// refused.
StatusAsk StatusOptions::ask(const QCommandLineParser& parser) const
{
    StatusAsk ask;
    const auto port = portNumber(parser.value(port_));
    if (!port)
        throw std::invalid_argument("--port needs a number from 1 to 65535");
    ask.port = *port;
    ask.seconds = readSeconds(parser, timeout_, {});
    ask.bound = std::chrono::milliseconds(std::llround(ask.seconds * 1000));
    bool number = false;
    const unsigned long atOnce = parser.value(atOnce_).toULong(&number);
    if (!number || atOnce < 1 || atOnce > net::kMostStatusesAtOnce)
        throw std::invalid_argument("--at-once needs a number from 1 to " + std::to_string(net::kMostStatusesAtOnce));
    ask.atOnce = atOnce;
    return ask;
}

// Shows 0 of N before the survey starts, then counts each finished printer in the callback; the
// callback's index is ignored, so the count follows completions, not host order.
std::vector<net::StatusOutcome> surveyShowingProgress(const std::vector<std::string>& hosts, const StatusAsk& ask)
{
    ProgressLine progress;
    std::size_t done = 0;
    const std::string total = std::to_string(hosts.size());
    progress.show("status: 0 of " + total + " printers asked", true);
    return net::surveyStatuses(hosts, ask.port, ask.bound, ask.atOnce, [&](std::size_t) {
        progress.show("status: " + std::to_string(++done) + " of " + total + " printers asked");
    });
}

} // namespace receiptnet::cli
