// SPDX-License-Identifier: Apache-2.0
// Receipts as the point-of-sale encoders on npm write them (the corpus
// folder; make_receipts.sh there rewrites them), previewed whole: every
// price with its euro sign, every barcode and QR code the printer prints
// read back by zbarimg, the PDF417 where zint puts its modules, the options
// receipts' picture row for row, and no note but those about what the
// printer does not print.

#include "support/paper_checks.h"

#include "render/barcode_symbols.h"
#include "render/glyph_cache.h"
#include "render/paper.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace receiptnet::render {
namespace {

using namespace testing;

struct CorpusCase {
    const char* name;
    const char* file;
    std::vector<std::string> notes;   ///< each note the receipt makes, in order (a part of its text)
    int euroSigns;                    ///< euro signs of font A at its own size
    std::vector<std::string> scanned; ///< what zbarimg reads, in any order
    std::optional<Pdf417Options> pdf417 = std::nullopt; ///< as the encoder asked for it
    int pictures = 0;                 ///< the options receipts' picture, row for row
};

// The one sale every sale receipt of the corpus encodes.
const std::vector<std::string> kSale{"4006381333931", "ORDER-0042", "https://receipts.example/r/2026-0042"};
// The options receipts' codes.
const std::vector<std::string> kOptions{"CAFE-42", "OPTIONS 2026-0042"};
constexpr std::string_view kPdf417Data = "RECEIPT 2026-0042 TOTAL EUR 13.40";
constexpr int kPdf417ModuleWidth = 3, kPdf417RowHeight = 3;

// The options receipts' picture, by the rule make_receipts.js draws it by:
// 128 x 64 dots, a frame 2 dots wide around squares of 8 dots.
constexpr int kPictureWidth = 128, kPictureHeight = 64;
bool pictureDot(int x, int y)
{
    if (x < 2 || y < 2 || x >= kPictureWidth - 2 || y >= kPictureHeight - 2)
        return true;
    return ((x >> 3) + (y >> 3)) % 2 == 0;
}

// Where the picture stands on the paper dot for dot, in exactly its 64 rows:
// the rows just above and below it are blank under it, so a picture drawn
// with stripes between its bands, or stretched, is not found.
int picturesOnPaper(const QImage& paper)
{
    int found = 0;
    for (int top = 1; top + kPictureHeight < paper.height(); ++top)
        for (int left = 0; left + kPictureWidth <= paper.width(); ++left) {
            bool same = true;
            for (int y = -1; y <= kPictureHeight && same; ++y)
                for (int x = 0; x < kPictureWidth && same; ++x) {
                    const bool inside = y >= 0 && y < kPictureHeight;
                    same = inked(paper, left + x, top + y) == (inside && pictureDot(x, y));
                }
            found += same;
        }
    return found;
}

ByteString readCorpus(const char* file)
{
    std::ifstream in(std::string(RECEIPTNET_CORPUS_DIR) + "/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Where a glyph of font A stands on the paper, dot for dot, in whole cells.
int glyphsOnPaper(const QImage& picture, char16_t character)
{
    const Glyph& glyph = glyphFor(Font::A, character);
    int found = 0;
    for (int top = 0; top + glyph.height <= picture.height(); ++top)
        for (int left = 0; left + glyph.width <= picture.width(); ++left) {
            bool same = true;
            for (int y = 0; y < glyph.height && same; ++y)
                for (int x = 0; x < glyph.width && same; ++x)
                    same = inked(picture, left + x, top + y) == glyph.at(x, y);
            found += same;
        }
    return found;
}

// The top row at which the symbol's modules, centred on the paper, match
// the picture dot for dot, with paper on either side of it.
std::optional<int> symbolRow(const QImage& picture, const SymbolMatrix& matrix, int moduleWidth, int moduleHeight)
{
    const int width = matrix.columns * moduleWidth, height = matrix.rows * moduleHeight;
    const int left = (picture.width() - width) / 2;
    for (int top = 0; top + height <= picture.height(); ++top) {
        bool same = true;
        for (int y = 0; y < height && same; ++y)
            for (int x = 0; x < picture.width() && same; ++x) {
                const bool inside = x >= left && x < left + width;
                same = inked(picture, x, top + y) == (inside && matrix.at((x - left) / moduleWidth, y / moduleHeight));
            }
        if (same)
            return top;
    }
    return std::nullopt;
}

class ReceiptCorpusTest : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(ReceiptCorpusTest, PreviewsTheWholeReceipt)
{
    const auto& c = GetParam();
    const ByteString job = readCorpus(c.file);
    ASSERT_FALSE(job.empty()) << c.file;
    const auto receipt = renderReceipt(job);

    ASSERT_EQ(receipt.notes.size(), c.notes.size()) << allNotes(receipt);
    for (std::size_t i = 0; i < c.notes.size(); ++i)
        EXPECT_NE(receipt.notes[i].text.find(c.notes[i]), std::string::npos) << allNotes(receipt);

    EXPECT_EQ(glyphsOnPaper(receipt.picture, u'€'), c.euroSigns);

    std::vector<std::string> read;
    for (const auto& line : QString::fromStdString(decodeBarcode(receipt.picture)).split('\n', Qt::SkipEmptyParts))
        read.push_back(line.toStdString());
    std::sort(read.begin(), read.end());
    auto expected = c.scanned;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read, expected);

    // zbarimg has no PDF417 reader: the symbol must be zint's, module for module.
    if (c.pdf417) {
        const auto pdf417 = encodePdf417(kPdf417Data, *c.pdf417);
        ASSERT_TRUE(std::holds_alternative<SymbolMatrix>(pdf417));
        EXPECT_TRUE(symbolRow(receipt.picture, std::get<SymbolMatrix>(pdf417), kPdf417ModuleWidth,
                              kPdf417ModuleWidth * kPdf417RowHeight))
            << "no PDF417 of zint's rows on the paper";
    }
    EXPECT_EQ(picturesOnPaper(receipt.picture), c.pictures);
}

// What the printer does not print, as the encoders send it: ESC 4 n is
// italic in other printer families, a pair to this one, so n is data again
// (01 a control byte, 00 a NUL); ESC 5 (italic off elsewhere) and ESC SI
// (condensed elsewhere) are unknown pairs.
const char* const kItalic = "1B 34: italic (a command of other printer families), not drawn";
const std::string kPair = ": unknown command, read as these two bytes as the printer reads it";
const std::string kItalicOff = "1B 35" + kPair;

INSTANTIATE_TEST_SUITE_P(
    Encoders, ReceiptCorpusTest,
    ::testing::Values(
        CorpusCase{"PointOfSaleReceiptPrinterEncoder", "point_of_sale_receipt.bin",
                   {"1B 34: italic (a command of other printer families), not drawn (2 times)",
                    "01: control byte ignored", "drawer pulse: pin 2, 100 ms on, 500 ms off"},
                   4, kSale, Pdf417Options{0, 0, 1, false}},
        // Its drawer kick is ESC p m without the two times, so the printer
        // takes the next command's first two bytes as them and the third,
        // 01, is left over. Error correction by ratio 1: 4 codewords for the
        // 33 bytes, level 1.
        CorpusCase{"NodeThermalPrinter", "node_thermal_printer_receipt.bin",
                   {"drawer pulse: pin 2, 54 ms on, 224 ms off", "01: control byte ignored"}, 4, kSale,
                   Pdf417Options{0, 0, 1, false}},
        CorpusCase{"EscPosEncoder2Sale", "esc_pos_encoder_2_sale.bin",
                   {std::string(kItalic) + " (2 times)", "01: control byte ignored",
                    "drawer pulse: pin 2, 100 ms on, 500 ms off"},
                   4, kSale},
        // Column pictures: ESC 3 36 (18 dots) and 24-dot bands, which meet.
        CorpusCase{"EscPosEncoder2Options", "esc_pos_encoder_2_options.bin",
                   {std::string(kItalic) + " (2 times)", "01: control byte ignored"}, 1, kOptions, std::nullopt, 1},
        CorpusCase{"EscPosEncoder3Sale", "esc_pos_encoder_3_sale.bin",
                   {std::string(kItalic) + " (4 times)", "01: control byte ignored (2 times)",
                    "drawer pulse: pin 2, 100 ms on, 500 ms off"},
                   4, kSale, Pdf417Options{0, 0, 1, false}},
        CorpusCase{"EscPosEncoder3Options", "esc_pos_encoder_3_options.bin",
                   {std::string(kItalic) + " (4 times)", "01: control byte ignored (2 times)"}, 1, kOptions,
                   std::nullopt, 1},
        // node-escpos writes ESC 5 with every style, GS w 1 (modules of one
        // dot, which the printer does not have), and its own QR command
        // (GS Z, ESC Z), read as pairs with their parameters as text. Its
        // CODE128 lacks the length byte (an odd number of hex digits makes
        // none), so the printer takes 'O' (79) as the length, and the 79
        // bytes then hold the QR command and the head of the QR picture,
        // whose rows print as characters. Only the EAN-13 scans.
        CorpusCase{"NodeEscposSale", "node_escpos_sale.bin",
                   {kItalicOff + " (5 times)", kItalic,
                    "1D 77: barcode module width with a parameter out of its range, ignored; the printer reads on "
                    "after it (2 times)",
                    "CODE128 data must start with {A, {B or {C",
                    "0F: control byte ignored", "07: control byte ignored", "03: control byte ignored",
                    "1F: control byte ignored", "01: control byte ignored", "drawer pulse: pin 2, 50 ms on, 390 ms off",
                    "1 characters wait in the printer for a line feed"},
                   4, {"4006381333931"}},
        // The picture twice: as ESC * bands under ESC 3 0, and as GS v 0.
        CorpusCase{"NodeEscposOptions", "node_escpos_options.bin", {kItalicOff + " (2 times)"}, 1,
                   kOptions, std::nullopt, 2},
        CorpusCase{"EscposBufferSale", "escpos_buffer_sale.bin",
                   {kItalic, kItalicOff, "drawer pulse: pin 2, 120 ms on, 240 ms off"}, 4,
                   {"https://receipts.example/r/2026-0042"}},
        CorpusCase{"EscposBufferOptions", "escpos_buffer_options.bin",
                   {"1B 0F" + kPair, "12: control byte ignored", kItalic, kItalicOff},
                   2, {"OPTIONS 2026-0042"}},
        // Text as UTF-8: the printer prints each byte of a euro sign from its
        // code table. GS x (a left spacing of other printers) is a pair.
        CorpusCase{"XmlEscposHelperSale", "xml_escpos_helper_sale.bin",
                   {"1D 78" + kPair + " (2 times)",
                    "drawer pulse: pin 2, 54 ms on, 224 ms off", "01: control byte ignored"},
                   0, kSale},
        CorpusCase{"XmlEscposHelperOptions", "xml_escpos_helper_options.bin",
                   {"1D 78" + kPair}, 0, kOptions, std::nullopt, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace receiptnet::render
