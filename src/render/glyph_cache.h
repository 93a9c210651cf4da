// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QChar>

#include <cstdint>
#include <vector>

namespace receiptnet::render {

/// The printers' resident fonts, as cells of dots that include the spacing
/// between characters.
enum class Font : std::uint8_t { A, B, C };

struct CellSize {
    int width;
    int height;
};

/// Font A: 12 x 24 dots, 42 characters on a 512-dot line; font B: 9 x 17, 56;
/// font C: 8 x 16, 64. Font C is the third font of the 80 mm models that have
/// one: the smallest print a receipt gets.
constexpr CellSize cellSize(Font font)
{
    switch (font) {
    case Font::A: return {12, 24};
    case Font::B: return {9, 17};
    case Font::C: return {8, 16};
    }
    return {12, 24};
}

/// Whether a character prints dots at all. Spaces, control characters (the
/// places a code table leaves unused) and zero-width format characters print
/// a blank cell; the soft hyphen prints as a hyphen.
inline bool printsDots(char16_t character)
{
    const QChar c(character);
    return !c.isSpace() && c.category() != QChar::Other_Control &&
           (c.category() != QChar::Other_Format || character == u'\u00AD');
}

/// A glyph as dots, one byte (0 or 1) per dot, rows from the top.
struct Glyph {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> dots;

    bool at(int x, int y) const { return dots[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0; }
};

/// The glyph of a character in a font, from the dots drawn ahead of time for
/// every character a code table reaches (resident_font_dots.h); any other
/// character is a blank cell. Unpacked once and kept for the life of the
/// process. Thread-safe; needs no Qt platform and no installed font.
const Glyph& glyphFor(Font font, char16_t character);

} // namespace receiptnet::render
