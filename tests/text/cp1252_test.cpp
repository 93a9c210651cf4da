#include "text/cp1252.h"

#include <gtest/gtest.h>

using namespace receiptnet;

namespace {

TEST(Cp1252Test, EveryByteSurvivesDecodeAndEncode)
{
    ByteString all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(cp1252::encode(cp1252::decode(all)), all);
    EXPECT_EQ(cp1252::fromUtf8(cp1252::toUtf8(all)), all);
}

struct CharCase {
    const char* name;
    const char* utf8;
    ByteString bytes;
};

class Cp1252CharTest : public ::testing::TestWithParam<CharCase> {};

TEST_P(Cp1252CharTest, MapsBothWays)
{
    EXPECT_EQ(cp1252::fromUtf8(GetParam().utf8), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Chars, Cp1252CharTest,
                         ::testing::Values(CharCase{"Ascii", "Caisse 1", "Caisse 1"},
                                           CharCase{"EAcute", "é", "\xE9"},
                                           CharCase{"Euro", "€", "\x80"},
                                           CharCase{"Oe", "œ", "\x9C"},
                                           CharCase{"OutsideBecomesQuestionMark", "日", "?"},
                                           CharCase{"AstralIsOneQuestionMark", "😀", "?"},
                                           CharCase{"MalformedUtf8", "\xC3", "?"}),
                         [](const auto& info) { return info.param.name; });

TEST(Cp1252Test, DecodeOfHighBytes)
{
    EXPECT_EQ(cp1252::toUtf8("Caf\xE9 \x80"), "Café €");
    EXPECT_EQ(cp1252::decode("\x81"), std::u16string(1, u'\x81'));
    EXPECT_EQ(cp1252::encode(u"\u2019"), "\x92");
}

} // namespace
