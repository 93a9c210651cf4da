// SPDX-License-Identifier: Apache-2.0
#include "discovery/refusal_tally.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using receiptnet::discovery::RefusalTally;

namespace {

std::vector<std::pair<std::string, std::uint64_t>> listed(const RefusalTally& tally)
{
    std::vector<std::pair<std::string, std::uint64_t>> out;
    for (const auto& sender : tally.senders())
        out.emplace_back(sender.address, sender.refusals);
    return out;
}

TEST(RefusalTally, CountsEachSenderOnceInTheOrderTheyFirstRefused)
{
    RefusalTally tally;
    for (const char* sender : {"127.0.0.3", "127.0.0.2", "127.0.0.3", "127.0.0.3", "127.0.0.2", "127.0.0.9"})
        tally.add(sender);
    EXPECT_EQ(listed(tally), (std::vector<std::pair<std::string, std::uint64_t>>{
                                 {"127.0.0.3", 3}, {"127.0.0.2", 2}, {"127.0.0.9", 1}}));
    EXPECT_EQ(tally.otherRefusals(), 0u);
}

// A flood from forged addresses: past the bound, new senders only add to
// one count, while the listed ones go on being counted one by one.
TEST(RefusalTally, SendersPastTheBoundAreCountedTogether)
{
    RefusalTally tally(2);
    for (int i = 0; i < 1000; ++i)
        tally.add("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256));
    tally.add("10.0.0.1");
    EXPECT_EQ(listed(tally), (std::vector<std::pair<std::string, std::uint64_t>>{{"10.0.0.0", 1}, {"10.0.0.1", 2}}));
    EXPECT_EQ(tally.otherRefusals(), 998u);
}

} // namespace
