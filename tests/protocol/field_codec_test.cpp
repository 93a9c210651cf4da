#include "protocol/field_codec.h"

#include <gtest/gtest.h>

using namespace receiptnet::protocol;

namespace {

struct DottedCase {
    const char* text;
    std::optional<Ipv4Bytes> bytes;
};

class DottedParseTest : public ::testing::TestWithParam<DottedCase> {};

TEST_P(DottedParseTest, AcceptsOnlyFourDecimalOctets)
{
    EXPECT_EQ(bytesFromDotted(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, DottedParseTest,
                         ::testing::Values(DottedCase{"192.168.1.50", Ipv4Bytes{192, 168, 1, 50}},
                                           DottedCase{"0.0.0.0", Ipv4Bytes{0, 0, 0, 0}},
                                           DottedCase{"255.255.255.255", Ipv4Bytes{255, 255, 255, 255}},
                                           DottedCase{"256.1.1.1", std::nullopt},
                                           DottedCase{"1.2.3", std::nullopt},
                                           DottedCase{"1.2.3.4.5", std::nullopt},
                                           DottedCase{"1.2.3.", std::nullopt},
                                           DottedCase{"01.2.3.4", std::nullopt},
                                           DottedCase{" 1.2.3.4", std::nullopt},
                                           DottedCase{"1.2.3.4x", std::nullopt},
                                           DottedCase{"", std::nullopt}));

TEST(DottedTest, WritesOctetsWithoutLeadingZeros)
{
    const std::uint8_t bytes[] = {10, 0, 200, 7};
    EXPECT_EQ(dottedFromBytes(bytes), "10.0.200.7");
}

TEST(MacTest, RoundTripsAndAcceptsLowerCase)
{
    const std::uint8_t bytes[] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    EXPECT_EQ(macToHex(bytes), "001B2C3D4E5F");
    EXPECT_EQ(macFromHex("001b2c3d4e5f"), (MacBytes{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}));
    EXPECT_EQ(macFromHex(""), std::nullopt);
    EXPECT_EQ(macFromHex("001B2C3D4E5"), std::nullopt);
    EXPECT_EQ(macFromHex("001B2C3D4E5G"), std::nullopt);
    EXPECT_EQ(macFromHex("00:1B:2C:3D"), std::nullopt);
}

} // namespace
