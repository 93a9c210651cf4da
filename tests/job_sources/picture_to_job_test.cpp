// SPDX-License-Identifier: Apache-2.0
// A picture printed as a job and rendered back: the paper shows the picture,
// within what dithering can keep.

#include "support/paper_checks.h"

#include "job_sources/picture_to_job.h"
#include "printing/halftone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace receiptnet::job_sources {
namespace {

using namespace render::testing;
using render::renderReceipt;

// A photo-like picture: a smooth gradient left to right with a dark disc.
QImage gradientWithDisc(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2, dy = y - height / 2;
            const int level = dx * dx + dy * dy < (height / 4) * (height / 4) ? 30 : 255 * x / (width - 1);
            picture.setPixel(x, y, qRgb(level, level, level));
        }
    return picture;
}

// Mean darkness (0 white, 1 black) of a block of the rendered paper.
double paperDarkness(const QImage& paper, QRect block)
{
    return double(inkCount(paper, block)) / (block.width() * block.height());
}

TEST(PictureToJobTest, DitheredPictureRendersBackWithinTheDitheringError)
{
    const QImage source = gradientWithDisc(256, 600);
    const auto receipt = renderReceipt(pictureJob(source, {}));
    EXPECT_TRUE(receipt.notes.empty()) << allNotes(receipt);
    ASSERT_EQ(receipt.picture.height(), 1200) << "scaled to 512 dots, proportions kept";

    const printing::GrayImage gray = grayForPaper(source, 512);
    constexpr int kBlock = 16;
    double worst = 0;
    for (int top = 0; top + kBlock <= 1200; top += kBlock)
        for (int left = 0; left + kBlock <= 512; left += kBlock) {
            double sourceDarkness = 0;
            for (int y = top; y < top + kBlock; ++y)
                for (int x = left; x < left + kBlock; ++x)
                    sourceDarkness += 1.0 - gray.levels[std::size_t(y) * 512 + std::size_t(x)] / 255.0;
            sourceDarkness /= kBlock * kBlock;
            worst = std::max(worst, std::abs(sourceDarkness - paperDarkness(receipt.picture, {left, top, kBlock, kBlock})));
        }
    // Error diffusion carries up to about a dot's worth of error across a
    // block's edges; 16 x 16 blocks stay within a few percent.
    EXPECT_LT(worst, 0.08);
}

TEST(PictureToJobTest, ThresholdPrintsExactlyTheDarkPixels)
{
    QImage source(512, 300, QImage::Format_RGB32);
    source.fill(Qt::white);
    for (int y = 0; y < 300; y += 3)
        for (int x = (y * 7) % 11; x < 512; x += 5)
            source.setPixel(x, y, qRgb(90, 90, 90));
    const auto receipt = renderReceipt(pictureJob(source, {.width = 512, .threshold = 128}));
    ASSERT_EQ(receipt.picture.height(), 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 512; ++x)
            ASSERT_EQ(inked(receipt.picture, x, y), qGray(source.pixel(x, y)) < 128) << x << "," << y;
}

// Colours whose grey levels tell the luma weights apart (pure red, green
// and blue), a grey that must keep its level, and two flat mid greys that
// dithering and a threshold print differently.
QImage colourFixture()
{
    const QRgb mixed[8] = {qRgb(255, 0, 0),     qRgb(0, 255, 0),   qRgb(0, 0, 255),  qRgb(255, 255, 255),
                           qRgb(0, 0, 0),       qRgb(128, 128, 128), qRgb(200, 100, 50), qRgb(60, 180, 240)};
    QImage picture(8, 4, QImage::Format_RGB32);
    for (int x = 0; x < 8; ++x) {
        picture.setPixel(x, 0, mixed[x]);
        picture.setPixel(x, 1, qRgb(100, 150, 200));
        picture.setPixel(x, 2, qRgb(180, 60, 90));
        picture.setPixel(x, 3, mixed[7 - x]);
    }
    return picture;
}

TEST(PictureToJobTest, GreyLevelsAreTheRoundedLumaOfEachPixel)
{
    const printing::GrayImage gray = grayForPaper(colourFixture(), 8);
    const std::vector<std::uint8_t> expected = {
        76,  150, 29,  255, 0,   128, 124, 151, //
        141, 141, 141, 141, 141, 141, 141, 141, //
        99,  99,  99,  99,  99,  99,  99,  99,  //
        151, 124, 128, 0,   255, 29,  150, 76,
    };
    EXPECT_EQ(gray.levels, expected);
}

TEST(PictureToJobTest, DotsOfTheColourFixtureArePinned)
{
    const printing::GrayImage gray = grayForPaper(colourFixture(), 8);
    const struct {
        const char* name;
        printing::PackedDots dots;
        std::vector<std::uint8_t> rows;
    } cases[] = {
        {"threshold 128", printing::thresholdDots(gray, 128), {0xaa, 0x00, 0xff, 0x55}},
        {"dithered", printing::ditheredDots(gray), {0xaa, 0x55, 0xad, 0x55}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.dots.bytes, c.rows) << c.name;
}

TEST(PictureToJobTest, NarrowerWidthAndTransparencyOnWhite)
{
    QImage source(100, 50, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    const auto receipt = renderReceipt(pictureJob(source, {.width = 200, .threshold = 128}));
    EXPECT_EQ(receipt.picture.height(), 100);
    EXPECT_TRUE(inkBounds(receipt.picture).isNull());
}

} // namespace
} // namespace receiptnet::job_sources
