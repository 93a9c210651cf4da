// SPDX-License-Identifier: Apache-2.0
#include "render/glyph_cache.h"

#include "render/resident_font_dots.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace receiptnet::render {
namespace {

Glyph unpack(Font font, char16_t character)
{
    const CellSize cell = cellSize(font);
    Glyph glyph{cell.width, cell.height, std::vector<std::uint8_t>(std::size_t(cell.width * cell.height))};
    const auto glyphs = drawnGlyphs();
    // The search needs `drawnGlyphs()` sorted by font, then character.
    const auto found = std::lower_bound(glyphs.begin(), glyphs.end(), std::pair{font, character},
                                        [](const DrawnGlyph& drawn, const std::pair<Font, char16_t>& key) {
                                            return std::pair{drawn.font, drawn.character} < key;
                                        });
    // A character without drawn dots keeps the all-zero cell made above.
    if (found == glyphs.end() || found->font != font || found->character != character)
        return glyph;
    const auto bits = glyphDots();
    for (std::size_t i = 0; i < glyph.dots.size(); ++i) {
        const std::size_t bit = found->firstBit + i;
        // Dots are packed most significant bit first: bit 13 is byte 1, shifted right by 7 - 5 =
        // 2.
        glyph.dots[i] = (bits[bit / 8] >> (7 - bit % 8)) & 1;
    }
    return glyph;
}

} // namespace

const Glyph& glyphFor(Font font, char16_t character)
{
    static std::mutex mutex;
    // Node-based, so references handed out stay valid as it grows; it holds
    // at most three fonts' worth of the characters the code tables reach.
    static std::unordered_map<std::uint32_t, Glyph> glyphs;
    // The font goes in the high 16 bits and the character in the low 16: font B and 'A' give
    // 0x10041.
    const std::uint32_t key = (std::uint32_t(font) << 16) | character;
    // The lock covers both the lookup and the insertion, so a glyph is unpacked while it is held
    // and each key is inserted once.
    const std::lock_guard lock(mutex);
    auto found = glyphs.find(key);
    if (found == glyphs.end())
        found = glyphs.emplace(key, unpack(font, character)).first;
    // The reference stays valid after the lock is released, because entries are never removed.
    return found->second;
}

} // namespace receiptnet::render
