// The paper handed over as a picture, across the edges of its blocks of rows.

#include "render/paper.h"

#include <gtest/gtest.h>

namespace receiptnet::render {
namespace {

TEST(PaperTest, TakeImageKeepsEveryRowAcrossBlockEdgesAndLeavesThePaperEmpty)
{
    for (const int length : {0, 1, 127, 128, 129, 300}) {
        Paper paper;
        paper.feedTo(length);
        // A dot in the first and last row and a note in a middle one; all
        // else must come out white, however the memory was used before.
        paper.set(0, 0, Ink::Black);
        paper.set(Paper::kWidth - 1, length - 1, Ink::Black);
        paper.set(7, length / 2, Ink::Note);
        const QImage image = paper.takeImage();
        ASSERT_EQ(image.height(), std::max(length, 1)) << length;
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += image.pixelIndex(x, y) != 0;
        EXPECT_EQ(inked, length == 0 ? 0 : 3) << length;
        if (length > 0) {
            EXPECT_EQ(image.pixelIndex(0, 0), int(Ink::Black)) << length;
            EXPECT_EQ(image.pixelIndex(Paper::kWidth - 1, length - 1), int(Ink::Black)) << length;
        }
        EXPECT_EQ(paper.length(), 0) << length;
        EXPECT_EQ(paper.at(0, 0), Ink::None) << length;
    }
}

} // namespace
} // namespace receiptnet::render
