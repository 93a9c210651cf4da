#include "render/glyph_cache.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <array>
#include <mutex>
#include <unordered_map>

namespace receiptnet::render {
namespace {

// Thermal dots are on or off; anti-aliased edges print when at least half dark.
constexpr int kInkThreshold = 128;

QFont fontOfSize(int pixelSize)
{
    QFont font("DejaVu Sans Mono");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}

// The largest size whose characters fit the cell across and from ascent to
// descent, so that box drawing lines meet those of the next row.
int pixelSizeFor(CellSize cell)
{
    for (int size = cell.height; size > 4; --size) {
        const QFontMetrics metrics(fontOfSize(size));
        if (metrics.horizontalAdvance(QChar(u'M')) <= cell.width && metrics.ascent() + metrics.descent() <= cell.height)
            return size;
    }
    return 4;
}

Glyph drawGlyph(Font font, int pixelSize, char16_t character)
{
    const CellSize cell = cellSize(font);
    Glyph glyph{cell.width, cell.height, std::vector<std::uint8_t>(std::size_t(cell.width * cell.height))};
    if (character == u' ' || character == 0xA0)
        return glyph;
    QImage image(cell.width, cell.height, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        const QFont qfont = fontOfSize(pixelSize);
        const QFontMetrics metrics(qfont);
        QPainter painter(&image);
        painter.setFont(qfont);
        painter.setPen(Qt::black);
        const QString text(QChar{character});
        const int left = (cell.width - metrics.horizontalAdvance(text)) / 2;
        const int baseline = (cell.height - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
        painter.drawText(left, baseline, text);
    }
    for (int y = 0; y < cell.height; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < cell.width; ++x)
            glyph.dots[std::size_t(y * cell.width + x)] = line[x] < kInkThreshold ? 1 : 0;
    }
    return glyph;
}

} // namespace

CellSize cellSize(Font font)
{
    // Font C is the third font of the 80 mm models that have one: 64
    // characters on the line, the smallest print a receipt gets.
    switch (font) {
    case Font::A: return {12, 24};
    case Font::B: return {9, 17};
    case Font::C: return {8, 16};
    }
    return {12, 24};
}

const Glyph& glyphFor(Font font, char16_t character)
{
    static std::mutex mutex;
    // Node-based, so references handed out stay valid as it grows; it holds
    // at most three fonts' worth of the characters the code tables reach.
    static std::unordered_map<std::uint32_t, Glyph> glyphs;
    // Each font's size is searched for once, with its first glyph.
    static std::array<int, 3> pixelSizes{};
    const std::uint32_t key = (std::uint32_t(font) << 16) | character;
    const std::lock_guard lock(mutex);
    auto found = glyphs.find(key);
    if (found == glyphs.end()) {
        int& pixelSize = pixelSizes[std::size_t(font)];
        if (pixelSize == 0)
            pixelSize = pixelSizeFor(cellSize(font));
        found = glyphs.emplace(key, drawGlyph(font, pixelSize, character)).first;
    }
    return found->second;
}

} // namespace receiptnet::render
