// SPDX-License-Identifier: Apache-2.0
// The order of the interface list: a search from loopback finds nothing on a
// real network, so loopback comes last.

#include "ui/search_addresses.h"

#include <gtest/gtest.h>

namespace receiptnet::ui {
namespace {

using Addresses = std::vector<std::string>;

struct OrderCase {
    const char* name;
    Addresses given;
    Addresses listed;
};

class LoopbackLast : public ::testing::TestWithParam<OrderCase> {};

TEST_P(LoopbackLast, KeepsTheSystemOrderWithinEachGroup)
{
    EXPECT_EQ(loopbackLast(GetParam().given), GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Interfaces, LoopbackLast,
    ::testing::Values(OrderCase{"LoopbackFirst", {"127.0.0.1", "192.168.1.10", "10.0.0.5"},
                                {"192.168.1.10", "10.0.0.5", "127.0.0.1"}},
                      OrderCase{"SeveralLoopbacks", {"127.0.1.1", "172.16.0.2", "127.0.0.1"},
                                {"172.16.0.2", "127.0.1.1", "127.0.0.1"}},
                      OrderCase{"LoopbackOnly", {"127.0.0.1"}, {"127.0.0.1"}},
                      OrderCase{"NoAddress", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SearchAddresses, TheDemoOffersLoopbackAlone)
{
    EXPECT_EQ(searchAddresses(SearchScope::LoopbackOnly), Addresses{"127.0.0.1"});
}

} // namespace
} // namespace receiptnet::ui
