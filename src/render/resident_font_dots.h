// SPDX-License-Identifier: Apache-2.0
#pragma once

// The resident fonts' dots, drawn once by tools/make_resident_font_dots.cpp and
// committed (resident_font_dots.cpp), so that every machine previews the same
// dots and a preview needs neither Qt's platform layer nor fontconfig.

#include "render/glyph_cache.h"

#include <cstdint>
#include <span>

namespace receiptnet::render {

/// Where one character's dots start in glyphDots(): the cell's rows from the
/// top, each dot one bit, most significant bit first, rows not padded.
struct DrawnGlyph {
    Font font;
    char16_t character;
    std::uint32_t firstBit;
};

/// Every drawn glyph, ordered by font, then character.
std::span<const DrawnGlyph> drawnGlyphs();

/// The dots of all drawn glyphs, one after another.
std::span<const std::uint8_t> glyphDots();

} // namespace receiptnet::render
