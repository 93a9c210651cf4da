// SPDX-License-Identifier: Apache-2.0
#include "protocol/field_codec.h"

#include <gtest/gtest.h>

using namespace receiptnet::protocol;

namespace {

// macToHex writes twelve upper-case hex digits. macFromHex takes exactly twelve hex digits in
// either case and gives nullopt for empty, eleven-digit, non-hex or colon-separated text.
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
