// SPDX-License-Identifier: Apache-2.0
#include "discovery/address_range.h"
#include "text/ipv4_text.h"

#include <gtest/gtest.h>

#include <variant>

using namespace receiptnet;
using namespace receiptnet::discovery;

namespace {

// One text the parser must accept, with the first and last addresses in dotted form and how many
// addresses the range spans. The name becomes the case's test name.
struct RangeCase {
    const char* name;
    const char* text;
    const char* first;
    const char* last;
    std::uint64_t size;
};

class AddressRangeParse : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AddressRangeParse, GivesTheAddressesMeant)
{
    const RangeCase& c = GetParam();
    // std::get throws if the text was refused, which fails the case.
    const AddressRange range = std::get<AddressRange>(parseAddressRange(c.text));
    // The bounds are passed through fromHostOrder before formatting, so the comparison is between
    // dotted strings.
    EXPECT_EQ(ipv4::format(ipv4::fromHostOrder(range.first)), c.first);
    EXPECT_EQ(ipv4::format(ipv4::fromHostOrder(range.last)), c.last);
    EXPECT_EQ(range.size(), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AddressRangeParse,
    ::testing::Values(RangeCase{"Single", "127.0.0.5", "127.0.0.5", "127.0.0.5", 1},
                      RangeCase{"BlockOfFour", "127.0.0.6/30", "127.0.0.4", "127.0.0.7", 4},
                      RangeCase{"HostBitsIgnored", "10.1.2.3/24", "10.1.2.0", "10.1.2.255", 256},
                      RangeCase{"Slash22", "127.0.4.0/22", "127.0.4.0", "127.0.7.255", 1024},
                      RangeCase{"Slash32", "127.0.0.9/32", "127.0.0.9", "127.0.0.9", 1},
                      RangeCase{"WholeSpace", "0.0.0.0/0", "0.0.0.0", "255.255.255.255", std::uint64_t{1} << 32},
                      RangeCase{"FirstLast", "127.0.0.250-127.0.1.3", "127.0.0.250", "127.0.1.3", 10},
                      RangeCase{"FirstLastSame", "127.0.0.2-127.0.0.2", "127.0.0.2", "127.0.0.2", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A text the parser must refuse and the fault it must report.
struct RefusalCase {
    const char* text;
    RangeFault reason;
};

class AddressRangeRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(AddressRangeRefusal, SaysWhyAndKeepsTheText)
{
    const auto parsed = parseAddressRange(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<RangeRefused>(parsed)) << "accepted " << GetParam().text;
    // The refusal is compared whole: the fault and the unchanged input text must both match.
    EXPECT_EQ(std::get<RangeRefused>(parsed), (RangeRefused{GetParam().reason, GetParam().text}));
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, AddressRangeRefusal,
    ::testing::Values(RefusalCase{"", RangeFault::NotAnAddress}, RefusalCase{"printer", RangeFault::NotAnAddress},
                      RefusalCase{"127.0.0", RangeFault::NotAnAddress},
                      RefusalCase{"127.0.0.256", RangeFault::NotAnAddress},
                      RefusalCase{"127.0.0.1/33", RangeFault::BadPrefix},
                      RefusalCase{"127.0.0.1/", RangeFault::BadPrefix},
                      RefusalCase{"127.0.0.1/-1", RangeFault::BadPrefix},
                      RefusalCase{"127.0.0.1/8x", RangeFault::BadPrefix},
                      RefusalCase{"300.0.0.1/8", RangeFault::NotAnAddress},
                      RefusalCase{"127.0.0.3-127.0.0.1", RangeFault::Reversed},
                      RefusalCase{"127.0.0.1-", RangeFault::NotAnAddress},
                      RefusalCase{"-127.0.0.1", RangeFault::NotAnAddress},
                      RefusalCase{"127.0.0.1 ", RangeFault::NotAnAddress}));

} // namespace
