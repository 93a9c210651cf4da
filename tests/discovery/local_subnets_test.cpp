// SPDX-License-Identifier: Apache-2.0
#include "discovery/local_subnets.h"

#include <gtest/gtest.h>

namespace receiptnet::discovery {
namespace {

const std::vector<LocalSubnet> kSubnets{{"192.168.1.10", "255.255.255.0"}, {"10.0.0.5", "255.0.0.0"}};

struct SubnetCase {
    const char* name;
    const char* address;
    const char* localAddress;
    bool inside;
};

class InLocalSubnetTest : public ::testing::TestWithParam<SubnetCase> {};

TEST_P(InLocalSubnetTest, Decides)
{
    EXPECT_EQ(inLocalSubnet(GetParam().address, GetParam().localAddress, kSubnets), GetParam().inside);
}

// "192.168.1" has only three parts, so the test expects it to be in no subnet.
INSTANTIATE_TEST_SUITE_P(
    Cases, InLocalSubnetTest,
    ::testing::Values(SubnetCase{"SameSubnet", "192.168.1.200", "192.168.1.10", true},
                      SubnetCase{"NextSubnet", "192.168.2.200", "192.168.1.10", false},
                      // The interface it answered on decides, not any other one.
                      SubnetCase{"AnotherInterfacesSubnet", "10.1.2.3", "192.168.1.10", false},
                      SubnetCase{"AllInterfacesAnyMatches", "10.1.2.3", "", true},
                      SubnetCase{"AllInterfacesNoneMatches", "172.16.0.1", "", false},
                      SubnetCase{"UnknownLocalAddressLikeAll", "192.168.1.7", "0.0.0.0", true},
                      SubnetCase{"UnreadableAddress", "192.168.1", "192.168.1.10", false}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace receiptnet::discovery
