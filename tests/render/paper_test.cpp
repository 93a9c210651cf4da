// SPDX-License-Identifier: Apache-2.0
// The paper handed over as a picture and as a PNG file, across the edges of
// its blocks of rows.

#include "render/paper.h"
#include "render/paper_png.h"
#include "render/rendered_receipt.h"

#include <QImage>

#include <gtest/gtest.h>

namespace receiptnet::render {
namespace {

constexpr int kLengths[] = {0, 1, 127, 128, 129, 300};

// A dot in the first and last row and a note in a middle one; all else must
// come out white, however the memory was used before.
Paper markedPaper(const PrinterModel& model, int length)
{
    Paper paper(model);
    paper.feedTo(length);
    paper.set(0, 0, Ink::Black);
    paper.set(paper.width() - 1, length - 1, Ink::Black);
    paper.set(7, length / 2, Ink::Note);
    return paper;
}

// The colour of each dot, as any reader of the picture sees it.
void expectMarks(const QImage& image, const PrinterModel& model, int length)
{
    ASSERT_EQ(image.width(), model.printWidthDots) << model.name << " " << length;
    ASSERT_EQ(image.height(), std::max(length, 1)) << length;
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), blue = qRgb(31, 78, 158);
    int marked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            marked += image.pixel(x, y) != white;
    EXPECT_EQ(marked, length == 0 ? 0 : 3) << length;
    if (length > 0) {
        EXPECT_EQ(image.pixel(0, 0), black) << length;
        EXPECT_EQ(image.pixel(model.printWidthDots - 1, length - 1), black) << model.name << " " << length;
        EXPECT_EQ(image.pixel(7, length / 2), blue) << length;
    }
    EXPECT_EQ(image.dotsPerMeterX(), model.dotsPerMetre()) << model.name << " " << length;
    EXPECT_EQ(image.dotsPerMeterY(), model.dotsPerMetre()) << model.name << " " << length;
}

TEST(PaperTest, TakeImageKeepsEveryRowAndLeavesThePaperEmpty)
{
    for (const PrinterModel& model : printerModels())
        for (const int length : kLengths) {
            Paper paper = markedPaper(model, length);
            expectMarks(takeImage(paper), model, length);
            EXPECT_EQ(paper.length(), 0) << length;
            EXPECT_EQ(paper.at(0, 0), Ink::None) << length;
        }
}

// Paper is reused from earlier receipts on the same thread, of this model or
// another; it must come back blank however it was drawn on.
TEST(PaperTest, NewPaperIsBlankAfterEarlierPapersWereInkedAllOver)
{
    const auto models = printerModels();
    for (std::size_t round = 0; round < 2 * models.size(); ++round) {
        const int length = 300 + int(round) * 1000;
        {
            Paper used(models[round % models.size()]);
            used.feedTo(length);
            used.fill(0, 0, used.width(), used.length(), Ink::Black);
        }
        Paper paper(models[(round + 1) % models.size()]);
        paper.feedTo(length);
        for (int y = 0; y < paper.length(); ++y)
            for (int x = 0; x < paper.width(); ++x)
                ASSERT_EQ(paper.at(x, y), Ink::None) << "round " << round << " at " << x << "," << y;
    }
}

TEST(PaperTest, PngReadsBackAsThePaper)
{
    for (const PrinterModel& model : printerModels())
        for (const int length : kLengths) {
            const ByteString png = paperPng(markedPaper(model, length));
            QImage image;
            ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG"))
                << length;
            expectMarks(image, model, length);
        }
}

// The longest paper, every dot inked in a pattern that defeats compression,
// still comes back whole: the compressed rows span many output buffers.
TEST(PaperTest, PngOfTheLongestNoisyPaperReadsBackWhole)
{
    Paper paper;
    paper.feedTo(paper.maxLength());
    std::uint32_t state = 12345;
    for (int y = 0; y < paper.maxLength(); ++y)
        for (int x = 0; x < paper.width(); ++x) {
            state = state * 1103515245u + 12345u;
            paper.set(x, y, Ink((state >> 16) % 3));
        }
    const ByteString png = paperPng(paper);
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG"));
    ASSERT_EQ(image.height(), paper.maxLength());
    const QRgb colours[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(31, 78, 158)};
    for (const int y : {0, 1, 4096, paper.maxLength() - 1})
        for (int x = 0; x < paper.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), colours[int(paper.at(x, y))]) << x << "," << y;
}

} // namespace
} // namespace receiptnet::render
