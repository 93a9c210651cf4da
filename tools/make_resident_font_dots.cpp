// Draws the printers' resident fonts from font files named here, and writes
// their dots as C++ data:
//   make_resident_font_dots OUTPUT.cpp
// The result is committed as src/render/resident_font_dots.cpp; run this
// again only to change how the glyphs are drawn. Drawing them here, once,
// keeps Qt's platform layer and fontconfig out of every preview.
//
// The files are read directly (QRawFont), never through fontconfig, whose
// fallback would draw a missing character from whatever font a machine has:
// the same files give the same dots on any machine, and a character that
// none of them has is an error, not an empty box.

#include "render/glyph_cache.h"
#include "text/code_tables.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using receiptnet::render::CellSize;
using receiptnet::render::Font;

// In the order they are asked for a character. DejaVu Sans Mono sets the
// size and the baseline: a monospace font with the box drawing of code page
// 437. DejaVu Sans has most letters it lacks, VL Gothic the half-width
// katakana of code table 1, Scheherazade the Urdu letters of the Arabic
// tables (Debian: fonts-dejavu-core, fonts-vlgothic, fonts-sil-scheherazade).
constexpr std::array kFontFiles{
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf",
    "/usr/share/fonts/truetype/scheherazade/Scheherazade-Regular.ttf",
};

// Thermal dots are on or off; anti-aliased edges print when at least half dark.
constexpr int kInkThreshold = 128;

// Each file read once, each size made once.
QRawFont loadFont(const char* file, int pixelSize)
{
    static std::map<std::pair<std::string, int>, QRawFont> loaded;
    const auto key = std::pair{std::string(file), pixelSize};
    if (const auto found = loaded.find(key); found != loaded.end())
        return found->second;
    QRawFont font(QString::fromUtf8(file), pixelSize, QFont::PreferNoHinting);
    if (!font.isValid())
        throw std::runtime_error(std::string("cannot read the font ") + file);
    return loaded.emplace(key, font).first->second;
}

qreal advanceOf(const QRawFont& font, char16_t character)
{
    const auto indexes = font.glyphIndexesForString(QString(QChar(character)));
    return font.advancesForGlyphIndexes(indexes).value(0).x();
}

// The largest size whose characters fit the cell across and from ascent to
// descent, so that box drawing lines meet those of the next row.
int pixelSizeFor(CellSize cell)
{
    for (int size = cell.height; size > 4; --size) {
        const QRawFont font = loadFont(kFontFiles[0], size);
        if (advanceOf(font, u'M') <= cell.width && font.ascent() + font.descent() <= cell.height)
            return size;
    }
    return 4;
}

// The first of the files that has the character, at a size at which it fits
// the cell across; none when no file has it.
std::optional<QRawFont> fontFor(char16_t character, int pixelSize, CellSize cell)
{
    for (const char* file : kFontFiles) {
        QRawFont font = loadFont(file, pixelSize);
        if (!font.supportsCharacter(QChar(character)))
            continue;
        for (int size = pixelSize; size > 4 && advanceOf(font, character) > cell.width; --size)
            font = loadFont(file, size - 1);
        return font;
    }
    return std::nullopt;
}

struct MissingCharacter {
    char16_t character;
};

// Box drawing and block elements fill their cell, so that their lines meet
// those of the cells beside, above and below.
bool fillsCell(char16_t character)
{
    return character >= 0x2500 && character <= 0x259F;
}

QImage greyOf(const QPainterPath& outline, CellSize cell)
{
    QImage image(cell.width, cell.height, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, Qt::black);
    return image;
}

// The dots darker than `threshold`, rows from the top.
std::vector<bool> dotsOf(const QImage& grey, int threshold = kInkThreshold)
{
    std::vector<bool> dots;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            dots.push_back(line[x] < threshold);
    }
    return dots;
}

bool anyDot(const std::vector<bool>& dots)
{
    return std::find(dots.begin(), dots.end(), true) != dots.end();
}

// The cell's dots, rows from the top; throws MissingCharacter.
std::vector<bool> drawGlyph(CellSize cell, int pixelSize, char16_t character)
{
    const auto font = fontFor(character, pixelSize, cell);
    if (!font)
        throw MissingCharacter{character};
    const QRawFont main = loadFont(kFontFiles[0], pixelSize);
    const quint32 index = font->glyphIndexesForString(QString(QChar(character))).value(0);
    const QPainterPath outline = font->pathForGlyph(index);
    const qreal advance = advanceOf(*font, character);

    if (fillsCell(character)) {
        QTransform toCell;
        toCell.scale(cell.width / advance, cell.height / (font->ascent() + font->descent()));
        toCell.translate(0, font->ascent());
        return dotsOf(greyOf(toCell.map(outline), cell));
    }
    const qreal left = std::floor((cell.width - advance) / 2);
    const qreal baseline = std::floor((cell.height - main.ascent() - main.descent()) / 2 + main.ascent());
    std::vector<bool> dots = dotsOf(greyOf(outline.translated(left, baseline), cell));
    // A glyph that prints nothing where it stands (font C's underscore sits
    // under its descent; a line a dot thick that falls half on each of two
    // rows darkens neither enough) is raised a quarter of a row at a time
    // until it prints: printed, a character must not vanish.
    const bool mustPrint = !outline.isEmpty() && !QChar(character).isMark();
    constexpr qreal kStep = 0.25;
    for (qreal raised = kStep; raised < cell.height && mustPrint && !anyDot(dots); raised += kStep)
        dots = dotsOf(greyOf(outline.translated(left, baseline - raised), cell));
    // One too small for any dot to be half dark (the half-width full stop
    // of fonts B and C) prints its darkest dots.
    if (mustPrint && !anyDot(dots)) {
        const QImage grey = greyOf(outline.translated(left, baseline), cell);
        int darkest = 255;
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x)
                darkest = std::min<int>(darkest, grey.pixelColor(x, y).value());
        if (darkest < 255)
            dots = dotsOf(grey, darkest + 1);
    }
    return dots;
}

// Every character a byte from 20 up prints in any drawn table, but for
// those printed as a blank cell: a character without dots is one anyway.
std::set<char16_t> reachableCharacters()
{
    namespace tables = receiptnet::code_tables;
    std::set<char16_t> characters;
    for (const tables::CodeTable& table : tables::all())
        if (table.upper)
            for (int byte = 0x20; byte <= 0xFF; ++byte) {
                const char16_t character = tables::decodeByte(table, std::uint8_t(byte));
                if (receiptnet::render::printsDots(character))
                    characters.insert(character);
            }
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

    const std::set<char16_t> characters = reachableCharacters();
    std::string entries;
    std::vector<bool> bits;
    std::set<char16_t> missing;
    try {
        for (const Font font : {Font::A, Font::B, Font::C}) {
            const CellSize cell = receiptnet::render::cellSize(font);
            const int pixelSize = pixelSizeFor(cell);
            for (const char16_t character : characters) {
                try {
                    const std::vector<bool> dots = drawGlyph(cell, pixelSize, character);
                    char line[64];
                    std::snprintf(line, sizeof line, "    {Font::%c, 0x%04X, %zu},\n", "ABC"[int(font)],
                                  unsigned(character), bits.size());
                    entries += line;
                    bits.insert(bits.end(), dots.begin(), dots.end());
                } catch (const MissingCharacter& absent) {
                    missing.insert(absent.character);
                }
            }
        }
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "make_resident_font_dots: %s (Debian: fonts-dejavu-core, fonts-vlgothic, fonts-sil-scheherazade)\n",
                     error.what());
        return 1;
    }
    if (!missing.empty()) {
        std::fprintf(stderr, "make_resident_font_dots: no font file has %zu characters the code tables reach:",
                     missing.size());
        for (const char16_t character : missing)
            std::fprintf(stderr, " U+%04X", unsigned(character));
        std::fprintf(stderr, "\n");
        return 1;
    }

    std::ofstream out(argv[1], std::ios::binary);
    out << "// SPDX-License-Identifier: Apache-2.0\n"
        << "// Drawn by tools/make_resident_font_dots.cpp from DejaVu Sans Mono, DejaVu Sans, VL Gothic\n"
        << "// and Scheherazade; do not edit.\n"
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
