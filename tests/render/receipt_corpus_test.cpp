// Receipts as the point-of-sale encoders on npm write them (the corpus
// folder; make_receipts.sh there rewrites them), previewed whole: every
// price with its euro sign, every barcode and QR code read back by zbarimg,
// the PDF417 where zint puts its modules, and no note but those about what
// the printer does not print.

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
    std::vector<std::string> notes; ///< each note the receipt makes, in order (a part of its text)
    Pdf417Options pdf417;           ///< as the encoder asked for it
};

// The one sale every receipt of the corpus encodes.
constexpr int kEuroSigns = 4; // the item lines; the total's is reversed
const std::vector<std::string> kScanned{"4006381333931", "ORDER-0042", "https://receipts.example/r/2026-0042"};
constexpr std::string_view kPdf417Data = "RECEIPT 2026-0042 TOTAL EUR 13.40";
constexpr int kPdf417ModuleWidth = 3, kPdf417RowHeight = 3;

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

    EXPECT_EQ(glyphsOnPaper(receipt.picture, u'€'), kEuroSigns);

    auto scanned = QString::fromStdString(decodeBarcode(receipt.picture)).split('\n');
    std::vector<std::string> read;
    for (const auto& line : scanned)
        read.push_back(line.toStdString());
    std::sort(read.begin(), read.end());
    auto expected = kScanned;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read, expected);

    // zbarimg has no PDF417 reader: the symbol must be zint's, module for module.
    const auto pdf417 = encodePdf417(kPdf417Data, c.pdf417);
    ASSERT_TRUE(std::holds_alternative<SymbolMatrix>(pdf417));
    EXPECT_TRUE(symbolRow(receipt.picture, std::get<SymbolMatrix>(pdf417), kPdf417ModuleWidth,
                          kPdf417ModuleWidth * kPdf417RowHeight))
        << "no PDF417 of zint's rows on the paper";
}

INSTANTIATE_TEST_SUITE_P(
    Encoders, ReceiptCorpusTest,
    ::testing::Values(
        // Italic is ESC 4 n, a pair printers of this family do not have: the
        // n after it is data again, 01 a control byte and 00 a NUL.
        CorpusCase{"PointOfSaleReceiptPrinterEncoder", "point_of_sale_receipt.bin",
                   {"1B 34: italic (a command of other printer families), not drawn (2 times)",
                    "01: control byte ignored", "drawer pulse: pin 2, 100 ms on, 500 ms off"},
                   {0, 0, 1, false}},
        // Its drawer kick is ESC p m without the two times, so the printer
        // takes the next command's first two bytes as them and the third,
        // 01, is left over. Error correction by ratio 1: 4 codewords for the
        // 33 bytes, level 1.
        CorpusCase{"NodeThermalPrinter", "node_thermal_printer_receipt.bin",
                   {"drawer pulse: pin 2, 54 ms on, 224 ms off", "01: control byte ignored"},
                   {0, 0, 1, false}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace receiptnet::render
