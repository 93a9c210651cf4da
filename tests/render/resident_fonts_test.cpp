// SPDX-License-Identifier: Apache-2.0
// Code table 1 prints its half-width katakana in fonts A, B and C, each its
// own: drawn from a font that lacked them, all 63 were the same empty box.

#include "render/glyph_cache.h"
#include "text/code_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace receiptnet::render {
namespace {

bool hasDots(const Glyph& glyph)
{
    return std::any_of(glyph.dots.begin(), glyph.dots.end(), [](std::uint8_t dot) { return dot != 0; });
}

TEST(ResidentFontsTest, CodeTableOnePrintsItsHalfWidthKatakana)
{
    const code_tables::CodeTable* katakana = code_tables::find(1);
    ASSERT_TRUE(katakana && katakana->upper);
    for (const Font font : {Font::A, Font::B, Font::C}) {
        std::set<std::vector<std::uint8_t>> distinct;
        for (int byte = 0xA1; byte <= 0xDF; ++byte) {
            const char16_t character = code_tables::decodeByte(*katakana, std::uint8_t(byte));
            EXPECT_EQ(character, char16_t(0xFF61 + byte - 0xA1)) << byte;
            EXPECT_TRUE(hasDots(glyphFor(font, character))) << byte << " font " << "ABC"[int(font)];
            distinct.insert(glyphFor(font, character).dots);
        }
        EXPECT_EQ(distinct.size(), 63u) << "font " << "ABC"[int(font)];
    }
}

} // namespace
} // namespace receiptnet::render
