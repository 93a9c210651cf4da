// SPDX-License-Identifier: Apache-2.0
#include "sim/datagram_loss.h"

#include <gtest/gtest.h>

using receiptnet::sim::lostOnTheWay;
using receiptnet::sim::printerLossSeed;

namespace {

// The parameter is the share of datagrams to be lost, from 0 to 1.
class DatagramLossShare : public ::testing::TestWithParam<double> {};

TEST_P(DatagramLossShare, LosesAboutTheShareAskedFor)
{
    const double share = GetParam();
    constexpr int kDraws = 100000;
    int lost = 0;
    // 100000 draws spread over seeds 1 to 10, 10000 each; each lost draw adds 1 to the count.
    for (std::uint64_t seed = 1; seed <= 10; ++seed)
        for (int draw = 0; draw < kDraws / 10; ++draw)
            lost += lostOnTheWay(share, seed, static_cast<std::uint64_t>(draw));
    // The tolerance is absolute: at share 0.10, between 9500 and 10500 losses pass.
    EXPECT_NEAR(lost / double(kDraws), share, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Shares, DatagramLossShare, ::testing::Values(0.0, 0.01, 0.10, 0.5, 1.0));

// Losses must depend only on seed and draw: the same pair always gives the same result, and seed
// 43 must differ from seed 42 in at least one of 200 draws.
TEST(DatagramLoss, SameSeedSameLossesOtherSeedOtherLosses)
{
    std::vector<bool> first, again, other;
    for (std::uint64_t draw = 0; draw < 200; ++draw) {
        first.push_back(lostOnTheWay(0.3, 42, draw));
        again.push_back(lostOnTheWay(0.3, 42, draw));
        other.push_back(lostOnTheWay(0.3, 43, draw));
    }
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

// The loss pattern of one seed over 200 draws at share 0.3.
std::vector<bool> losses(std::uint64_t seed)
{
    std::vector<bool> lost;
    for (std::uint64_t draw = 0; draw < 200; ++draw)
        lost.push_back(lostOnTheWay(0.3, seed, draw));
    return lost;
}

struct FleetSeedCase {
    const char* name;
    std::uint64_t runSeed, printer, otherRunSeed, otherPrinter;
    // same tells whether the two loss patterns must be equal.
    bool same;
};

class FleetLossSeed : public ::testing::TestWithParam<FleetSeedCase> {};

// Repeated measurements need runs that differ; a failure seen once needs
// the run that showed it again.
TEST_P(FleetLossSeed, RunSeedAndPrinterTogetherChooseTheLosses)
{
    const FleetSeedCase& c = GetParam();
    const auto first = losses(printerLossSeed(c.runSeed, c.printer));
    const auto second = losses(printerLossSeed(c.otherRunSeed, c.otherPrinter));
    EXPECT_EQ(first == second, c.same);
}

INSTANTIATE_TEST_SUITE_P(Cases, FleetLossSeed,
                         ::testing::Values(FleetSeedCase{"SameRunSamePrinter", 7, 3, 7, 3, true},
                                           FleetSeedCase{"OtherRunSamePrinter", 7, 3, 8, 3, false},
                                           FleetSeedCase{"SameRunOtherPrinter", 7, 3, 7, 4, false},
                                           FleetSeedCase{"NextRunPreviousPrinter", 0, 1, 1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
