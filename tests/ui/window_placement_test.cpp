// SPDX-License-Identifier: Apache-2.0
// Where the main window opens on screens of every size.

#include "ui/window_placement.h"

#include <gtest/gtest.h>

namespace receiptnet::ui {
namespace {

// available is the screen's free area and opensAt the expected top-left corner of the window's
// frame.
struct PlacementCase {
    const char* name;
    QRect available;
    QPoint opensAt;
};

// The window's frame as designed: 753 x 418 at 461, 234.
const QRect kDesigned(461, 234, 753, 418);

class WindowPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacement, OpensWhereDesignedOrMovesJustEnough)
{
    EXPECT_EQ(fittedPosition(kDesigned, GetParam().available), GetParam().opensAt);
}

// The designed frame ends at x 1214 and y 652, so a 1214 x 652 area fits exactly; on a 1024-wide
// screen x becomes 1024 - 753 = 271, on a 600-high one y becomes 600 - 418 = 182, and an area
// smaller than the window puts it at the area's own top-left.
INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlacement,
    ::testing::Values(PlacementCase{"RoomEnough", {0, 0, 1920, 1080}, {461, 234}},
                      PlacementCase{"ExactlyEnough", {0, 0, 1214, 652}, {461, 234}},
                      PlacementCase{"TooNarrow", {0, 0, 1024, 768}, {271, 234}},
                      PlacementCase{"TooShortWithPanelBelow", {0, 0, 1280, 600}, {461, 182}},
                      PlacementCase{"PanelAtTheLeft", {48, 0, 976, 768}, {271, 234}},
                      PlacementCase{"SmallerThanTheWindow", {0, 24, 640, 400}, {0, 24}},
                      PlacementCase{"SecondScreenToTheRight", {1920, 0, 1024, 768}, {1920, 234}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace receiptnet::ui
