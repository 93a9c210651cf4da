// SPDX-License-Identifier: Apache-2.0
#include "discovery/loss_estimate.h"

#include <gtest/gtest.h>

using namespace receiptnet::discovery;

namespace {

// lostShare is the share of whole exchanges that fail; expected is the number of tries triesFor
// should give for a miss chance of 1e-5.
struct TriesCase {
    const char* name;
    double lostShare;
    int expected;
};

class TriesFor : public ::testing::TestWithParam<TriesCase> {};

// One exchange in five fails with a tenth lost each way (0.9 * 0.9 = 0.81
// gets through), one in three with a fifth.
TEST_P(TriesFor, EnoughTriesToMissOnceInAHundredThousand)
{
    const TriesCase& c = GetParam();
    EXPECT_EQ(triesFor(c.lostShare, 1e-5), c.expected);
}

// Worked numbers: a tenth lost each way fails 0.19 of exchanges. 0.19^6 is about 4.7e-5, still
// above 1e-5, and 0.19^7 is about 8.9e-6, hence 7. At 0.36, eleven tries leave about 1.3e-5 and
// twelve about 4.7e-6. Shares of 0.9 and 1.0 are expected to stop at kMostTries.
INSTANTIATE_TEST_SUITE_P(Cases, TriesFor,
                         ::testing::Values(TriesCase{"NothingLost", 0.0, 1}, TriesCase{"LeastAssumed", kLeastLostShare, 2},
                                           TriesCase{"TenthEachWay", 1 - 0.9 * 0.9, 7},
                                           TriesCase{"FifthEachWay", 1 - 0.8 * 0.8, 12},
                                           TriesCase{"MostlyLostIsCapped", 0.9, kMostTries},
                                           TriesCase{"AllLostIsCapped", 1.0, kMostTries}),
                         [](const auto& info) { return std::string(info.param.name); });

// Empty counts as all lost (1.0). Three answers with none missing give 0, which is raised to
// kLeastLostShare. One unanswered of four then gives 0.25.
TEST(LossEstimate, UnknownUntilSeenThenTheShareButNeverBelowTheLeast)
{
    LossEstimate estimate;
    EXPECT_TRUE(estimate.empty());
    EXPECT_EQ(estimate.lostShare(), 1.0);
    estimate.answered(3);
    EXPECT_EQ(estimate.lostShare(), kLeastLostShare);
    estimate.unanswered(1);
    EXPECT_DOUBLE_EQ(estimate.lostShare(), 0.25);
}

} // namespace
