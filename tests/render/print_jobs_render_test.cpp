// SPDX-License-Identifier: Apache-2.0
// The program's own five jobs, rendered: what each must look like on paper.

#include "support/paper_checks.h"

#include "printing/bmp_reader.h"
#include "printing/print_jobs.h"
#include "render/glyph_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace receiptnet::render {
namespace {

using namespace testing;

// Reads the logo bitmap from the resources folder and decodes it, so each test compares the paper
// against the same source pixels.
printing::PixelImage builtInPicture()
{
    std::ifstream in(std::string(RECEIPTNET_RESOURCES_DIR) + "/logo.bmp", std::ios::binary);
    // Reads the whole stream into bytes; binary mode keeps every byte as it is stored.
    const ByteString file{std::istreambuf_iterator<char>(in), {}};
    return printing::readBmp(asBytes(file));
}

TEST(PrintJobsRenderTest, BuiltInPictureDotsLandExactlyOnItsPixels)
{
    const printing::PixelImage picture = builtInPicture();
    const auto receipt = renderReceipt(printing::buildFixedPrintJobs(picture).FBitmapCommand);
    ASSERT_EQ(receipt.picture.height(), int(picture.height()));
    // The top-left pixel counts as the background, so any pixel of another colour must print as a
    // dot.
    const printing::Rgb background = picture.pixel(0, 0);
    for (int y = 0; y < receipt.picture.height(); ++y)
        for (int x = 0; x < receipt.picture.width(); ++x) {
            // Columns past the picture's width must stay blank, because the paper can be wider
            // than the picture.
            const bool dot = std::size_t(x) < picture.width() && picture.pixel(std::size_t(x), std::size_t(y)) != background;
            ASSERT_EQ(inked(receipt.picture, x, y), dot) << "at " << x << ", " << y;
        }
    EXPECT_TRUE(receipt.notes.empty()) << allNotes(receipt);
}

TEST(PrintJobsRenderTest, BarcodeJobScansAsItsText)
{
    const auto receipt = renderReceipt(printing::BarcodeCommand(u"CODE39"));
    EXPECT_EQ(decodeBarcode(receipt.picture), "CODE39");
    // 64 dots of bars, then the characters below them.
    EXPECT_EQ(inkBounds(receipt.picture).top(), 0);
    // A 512-dot-wide band from row 64 to the bottom must hold ink, because that is where the text
    // under the bars prints.
    EXPECT_GT(inkCount(receipt.picture, QRect(0, 64, 512, receipt.picture.height() - 64)), 0);
    EXPECT_TRUE(receipt.notes.empty()) << allNotes(receipt);
}

TEST(PrintJobsRenderTest, CutJobDrawsADashedLineAcrossThePaper)
{
    const auto receipt = renderReceipt(printing::buildFixedPrintJobs(builtInPicture()).FCutCommand);
    int dashedRows = 0;
    for (int y = 0; y < receipt.picture.height(); ++y) {
        int marked = 0;
        for (int x = 0; x < receipt.picture.width(); ++x)
            marked += receipt.picture.pixelIndex(x, y) == kNoteIndex;
        // A dashed row has more than a third of its width marked but not all of it, so a solid
        // line would not count.
        if (marked > receipt.picture.width() / 3 && marked < receipt.picture.width())
            ++dashedRows;
    }
    EXPECT_GT(dashedRows, 0);
    EXPECT_TRUE(inkBounds(receipt.picture).isNull()) << "a cut prints nothing";
    EXPECT_TRUE(receipt.notes.empty()) << allNotes(receipt);
}

TEST(PrintJobsRenderTest, DrawerJobNamesPinAndTimes)
{
    const auto receipt = renderReceipt(printing::buildFixedPrintJobs(builtInPicture()).FDrawerCommand);
    // Exactly one note is expected, and it must sit at byte offset 0 of the job.
    ASSERT_EQ(receipt.notes.size(), 1u);
    EXPECT_EQ(receipt.notes[0].text, "drawer pulse: pin 2, 110 ms on, 242 ms off");
    EXPECT_EQ(receipt.notes[0].offset, 0u);
    EXPECT_TRUE(inkBounds(receipt.picture).isNull());
}

// The glyph in the n-th font A cell of the first line.
Glyph cellAt(const QImage& picture, int column)
{
    const CellSize cell = cellSize(Font::A);
    // Stores one byte per dot, row by row, the layout that glyphFor returns, so the two dots
    // vectors can be compared directly.
    Glyph glyph{cell.width, cell.height, std::vector<std::uint8_t>(std::size_t(cell.width * cell.height))};
    for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x)
            glyph.dots[std::size_t(y * cell.width + x)] = inked(picture, column * cell.width + x, y);
    return glyph;
}

TEST(PrintJobsRenderTest, FrenchMemoShowsWhatAPc437PrinterPrints)
{
    const auto receipt = renderReceipt(printing::plainTextJob(u"Impression de texte simple\r\nSur plusieurs lignes\r\n"));
    EXPECT_EQ(receipt.picture.height(), 60) << "two lines of 1/6 inch";
    // "Impression de texte simple" is the longer line: 26 cells of font A.
    const QRect ink = inkBounds(receipt.picture);
    EXPECT_GE(ink.left(), 0);
    // Font A cells are 12 dots wide, so the 26th character spans dots 300 to 311; ink ending in
    // that range shows 26 cells and no more.
    EXPECT_GT(ink.right(), 25 * 12);
    EXPECT_LT(ink.right(), 26 * 12);
    // Rows 30 to 59 hold the second line.
    EXPECT_GT(inkCount(receipt.picture, QRect(0, 30, 512, 30)), 0) << "the second line";
    EXPECT_TRUE(receipt.notes.empty()) << allNotes(receipt);
}

TEST(PrintJobsRenderTest, WindowsAccentWithoutCodeTableShowsThePc437Glyph)
{
    // The memo sends "é" as Windows-1252 E9; the printer starts on PC437,
    // where E9 is a Theta.
    const auto memo = renderReceipt(printing::plainTextJob(u"Caf\u00e9\n"));
    // Cell 3 is the fourth character of "Café", the accented one.
    EXPECT_EQ(cellAt(memo.picture, 3).dots, glyphFor(Font::A, u'\u0398').dots);
    EXPECT_NE(cellAt(memo.picture, 3).dots, glyphFor(Font::A, u'\u00e9').dots);

    // ESC t with 0x10 selects another code table before the text, and in that table the same byte
    // must draw é.
    const auto selected = renderReceipt(ByteString("\x1Bt\x10") + printing::plainTextJob(u"Caf\u00e9\n"));
    EXPECT_EQ(cellAt(selected.picture, 3).dots, glyphFor(Font::A, u'\u00e9').dots);
}

} // namespace
} // namespace receiptnet::render
