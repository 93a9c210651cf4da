#pragma once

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
/// font C: 8 x 16, 64.
CellSize cellSize(Font font);

/// A glyph as dots, one byte (0 or 1) per dot, rows from the top.
struct Glyph {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> dots;

    bool at(int x, int y) const { return dots[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0; }
};

/// The glyph of a character in a font, drawn once from DejaVu Sans Mono (a
/// monospace font with the box drawing of code page 437) and kept for the
/// life of the process. Thread-safe. Needs a QGuiApplication, since Qt reads
/// fonts through its platform layer; the offscreen platform will do.
const Glyph& glyphFor(Font font, char16_t character);

} // namespace receiptnet::render
