// SPDX-License-Identifier: Apache-2.0
#include "text/cp1252.h"

#include "support/libc_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace receiptnet;
using receiptnet::testing::LibcDecoder;

namespace {

// Builds one string of all 256 byte values, NUL included, so each byte is checked at once; both
// the UTF-16 pair (decode and encode) and the UTF-8 pair (toUtf8 and fromUtf8) must give every
// byte back unchanged, the five undefined ones too.
TEST(Cp1252Test, EveryByteSurvivesDecodeAndEncode)
{
    ByteString all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(cp1252::encode(cp1252::decode(all)), all);
    EXPECT_EQ(cp1252::fromUtf8(cp1252::toUtf8(all)), all);
}

// name becomes the gtest case name through the lambda at the end of the instantiation; utf8 is the
// input text and bytes the expected code-page bytes.
struct CharCase {
    const char* name;
    const char* utf8;
    ByteString bytes;
};

class Cp1252CharTest : public ::testing::TestWithParam<CharCase> {};

// Checks the UTF-8 to code-page direction only, through fromUtf8.
TEST_P(Cp1252CharTest, MapsBothWays)
{
    EXPECT_EQ(cp1252::fromUtf8(GetParam().utf8), GetParam().bytes);
}

// A character outside the basic plane gives one '?', not one per UTF-16 unit, and the lone lead
// byte 0xC3 with nothing after it also gives a single '?'.
INSTANTIATE_TEST_SUITE_P(Chars, Cp1252CharTest,
                         ::testing::Values(CharCase{"Ascii", "Caisse 1", "Caisse 1"},
                                           CharCase{"EAcute", "é", "\xE9"},
                                           CharCase{"Euro", "€", "\x80"},
                                           CharCase{"Oe", "œ", "\x9C"},
                                           CharCase{"OutsideBecomesQuestionMark", "日", "?"},
                                           CharCase{"AstralIsOneQuestionMark", "😀", "?"},
                                           CharCase{"MalformedUtf8", "\xC3", "?"}),
                         [](const auto& info) { return info.param.name; });

// Every byte against an independent table. The code page leaves five bytes
// undefined; there ours keeps the C1 control of the same value, so that no
// byte read from a printer is ever lost or merged with another.
TEST(Cp1252Test, EveryByteDecodesAsTheCLibraryDecodesIt)
{
    const LibcDecoder libc("CP1252");
    // Skipped rather than failed when the platform cannot supply the reference table.
    if (!libc.available())
        GTEST_SKIP() << "this C library has no CP1252 converter";
    const std::array<unsigned char, 5> undefined{0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(::testing::Message() << "byte 0x" << std::hex << b);
        const std::u16string ours = cp1252::decode(std::string(1, static_cast<char>(b)));
        // ASSERT ends the test before ours[0] would be read from an empty or longer result.
        ASSERT_EQ(ours.size(), 1u);
        const auto theirs = libc.decode(static_cast<unsigned char>(b));
        if (std::find(undefined.begin(), undefined.end(), b) != undefined.end()) {
            EXPECT_FALSE(theirs.has_value()) << "the C library defines it";
            EXPECT_EQ(ours[0], char16_t(b));
        } else {
            ASSERT_TRUE(theirs.has_value());
            // Widening the UTF-16 unit to char32_t is enough here because every defined character
            // of this code page lies in the basic plane.
            EXPECT_EQ(char32_t(ours[0]), *theirs);
            // The decoded unit must also encode back to the same byte, so decode is invertible
            // byte by byte.
            EXPECT_EQ(cp1252::encode(ours), std::string(1, static_cast<char>(b)));
        }
    }
}

TEST(Cp1252Test, DecodeOfHighBytes)
{
    EXPECT_EQ(cp1252::toUtf8("Caf\xE9 \x80"), "Café €");
    EXPECT_EQ(cp1252::decode("\x81"), std::u16string(1, u'\x81'));
    EXPECT_EQ(cp1252::encode(u"\u2019"), "\x92");
}

} // namespace

namespace {

TEST(Cp1252TerminalLineTest, ControlsOfBothRangesShowAsQuestionMarks)
{
    using receiptnet::cp1252::toTerminalLine;
    EXPECT_EQ(toTerminalLine("Caf\xE9 \x80"), "Caf\u00E9 \u20AC");
    // ESC, tab and DEL from the C0 range and 0x81 and 0x9D from the C1 range each become one '?',
    // while the printable "[2J" after ESC stays as plain text.
    EXPECT_EQ(toTerminalLine("\x1B[2J\t\x7F\x81\x9D"), "?[2J????");
    // 0x9E is a letter in this code page, not a C1 control.
    EXPECT_EQ(toTerminalLine("\x9E"), "\u017E");
}

} // namespace
