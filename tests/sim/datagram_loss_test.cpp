#include "sim/datagram_loss.h"

#include <gtest/gtest.h>

using receiptnet::sim::lostOnTheWay;

namespace {

class DatagramLossShare : public ::testing::TestWithParam<double> {};

TEST_P(DatagramLossShare, LosesAboutTheShareAskedFor)
{
    const double share = GetParam();
    constexpr int kDraws = 100000;
    int lost = 0;
    for (std::uint64_t seed = 1; seed <= 10; ++seed)
        for (int draw = 0; draw < kDraws / 10; ++draw)
            lost += lostOnTheWay(share, seed, static_cast<std::uint64_t>(draw));
    EXPECT_NEAR(lost / double(kDraws), share, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Shares, DatagramLossShare, ::testing::Values(0.0, 0.01, 0.10, 0.5, 1.0));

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

} // namespace
