// SPDX-License-Identifier: Apache-2.0
#include "discovery/send_pacer.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>

using namespace receiptnet::discovery;
using namespace std::chrono_literals;

namespace {

class SendPacerRate : public ::testing::TestWithParam<double> {};

// Sends greedily at every wake-up the pacer asks for over three seconds and
// checks every sliding one-second window against the bound.
TEST_P(SendPacerRate, NoWindowHoldsMoreThanTheRateAndOneBurst)
{
    const double rate = GetParam();
    const Time start{};
    SendPacer pacer(rate, start);
    std::deque<Time> sent;
    std::size_t total = 0;
    Time now = start;
    while (now < start + 3s) {
        const std::size_t n = pacer.available(now);
        pacer.spend(n);
        for (std::size_t i = 0; i < n; ++i)
            sent.push_back(now);
        total += n;
        while (!sent.empty() && sent.front() <= now - 1s)
            sent.pop_front();
        ASSERT_LE(static_cast<double>(sent.size()), rate + pacer.burst()) << "at " << (now - start).count();
        const Time next = pacer.nextAllowed();
        ASSERT_GT(next, now) << "once spent, the next datagram must wait";
        now = next;
    }
    // Greedy sending reaches the rate, not a fraction of it.
    EXPECT_GE(static_cast<double>(total), rate * 3 * 0.98);
}

INSTANTIATE_TEST_SUITE_P(Rates, SendPacerRate, ::testing::Values(1.0, 7.5, 1000.0, 250000.0));

TEST(SendPacer, RefusesARateThatIsNotPositive)
{
    for (const double rate : {0.0, -5.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(SendPacer(rate, Time{}), std::invalid_argument) << rate;
}

} // namespace
