// Draws the printers' resident fonts from DejaVu Sans Mono (a monospace font
// with the box drawing of code page 437) and writes their dots as C++ data:
//   make_resident_font_dots OUTPUT.cpp
// The result is committed as src/render/resident_font_dots.cpp; run this
// again only to change how the glyphs are drawn. Drawing them here, once,
// keeps Qt's platform layer and fontconfig out of every preview and makes
// every machine draw the same dots.

#include "render/glyph_cache.h"
#include "text/code_tables.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <fstream>
#include <set>
#include <vector>

namespace {

using receiptnet::render::CellSize;
using receiptnet::render::Font;

constexpr const char* kFamily = "DejaVu Sans Mono";

// Thermal dots are on or off; anti-aliased edges print when at least half dark.
constexpr int kInkThreshold = 128;

QFont fontOfSize(int pixelSize)
{
    QFont font(kFamily);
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

// The cell's dots, rows from the top.
std::vector<bool> drawGlyph(CellSize cell, int pixelSize, char16_t character)
{
    QImage image(cell.width, cell.height, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        const QFont font = fontOfSize(pixelSize);
        const QFontMetrics metrics(font);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QString text(QChar{character});
        const int left = (cell.width - metrics.horizontalAdvance(text)) / 2;
        int baseline = (cell.height - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
        // A glyph drawn wholly below the cell (font C's underscore sits under
        // its descent) is raised until its lowest dots are the cell's last
        // row: printed, a character must not vanish. Glyphs merely cut at the
        // bottom stay as they are, box drawing above all, whose lines meet
        // those of the next row.
        const QRect ink = metrics.tightBoundingRect(text);
        if (!QChar(character).isMark() && baseline + ink.top() > cell.height - 1)
            baseline -= baseline + ink.bottom() - (cell.height - 1);
        painter.drawText(left, baseline, text);
    }
    std::vector<bool> dots;
    for (int y = 0; y < cell.height; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < cell.width; ++x)
            dots.push_back(line[x] < kInkThreshold);
    }
    return dots;
}

// Every character a byte from 20 up prints in any drawn table; spaces stay
// out, since a character without dots is a blank cell anyway.
std::set<char16_t> reachableCharacters()
{
    namespace tables = receiptnet::code_tables;
    std::set<char16_t> characters;
    for (const tables::CodeTable& table : tables::all())
        if (table.upper)
            for (int byte = 0x20; byte <= 0xFF; ++byte)
                characters.insert(tables::decodeByte(table, std::uint8_t(byte)));
    characters.erase(u' ');
    characters.erase(u'\u00A0');
    return characters;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_resident_font_dots OUTPUT.cpp\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Another family's glyphs would change every preview: refuse rather than
    // fall back to whatever fontconfig offers.
    if (QFontInfo(fontOfSize(12)).family() != kFamily) {
        std::fprintf(stderr, "make_resident_font_dots: %s is not installed (Debian: fonts-dejavu-core)\n", kFamily);
        return 1;
    }

    const std::set<char16_t> characters = reachableCharacters();
    std::string entries;
    std::vector<bool> bits;
    for (const Font font : {Font::A, Font::B, Font::C}) {
        const CellSize cell = receiptnet::render::cellSize(font);
        const int pixelSize = pixelSizeFor(cell);
        for (const char16_t character : characters) {
            const std::vector<bool> dots = drawGlyph(cell, pixelSize, character);
            char line[64];
            std::snprintf(line, sizeof line, "    {Font::%c, 0x%04X, %zu},\n", "ABC"[int(font)], unsigned(character),
                          bits.size());
            entries += line;
            bits.insert(bits.end(), dots.begin(), dots.end());
        }
    }

    std::ofstream out(argv[1], std::ios::binary);
    out << "// Drawn by tools/make_resident_font_dots.cpp from " << kFamily << "; do not edit.\n"
        << "// `cmake --build BUILD --target resident_font_dots` draws it again.\n\n"
        << "#include \"render/resident_font_dots.h\"\n\n"
        << "namespace receiptnet::render {\nnamespace {\n\n"
        << "constexpr DrawnGlyph kGlyphs[] = {\n"
        << entries << "};\n\n"
        << "constexpr std::uint8_t kDots[] = {";
    for (std::size_t byte = 0; byte * 8 < bits.size(); ++byte) {
        unsigned value = 0;
        for (std::size_t bit = 0; bit < 8; ++bit) {
            const std::size_t at = byte * 8 + bit;
            value = (value << 1) | unsigned(at < bits.size() && bits[at]);
        }
        char cell[8];
        std::snprintf(cell, sizeof cell, "0x%02X,", value);
        out << (byte % 16 == 0 ? "\n    " : " ") << cell;
    }
    out << "\n};\n\n} // namespace\n\n"
        << "std::span<const DrawnGlyph> drawnGlyphs() { return kGlyphs; }\n\n"
        << "std::span<const std::uint8_t> glyphDots() { return kDots; }\n\n"
        << "} // namespace receiptnet::render\n";
    if (!out.flush()) {
        std::fprintf(stderr, "make_resident_font_dots: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
