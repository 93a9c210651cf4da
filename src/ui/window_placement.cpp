// SPDX-License-Identifier: Apache-2.0
#include "ui/window_placement.h"

#include <algorithm>

namespace receiptnet::ui {
namespace {

// One axis: back off by what runs past the far edge, then never before the
// near edge, which wins when the window is larger than the screen.
int fitted(int start, int length, int availableStart, int availableLength)
{
    const int backedOff = std::min(start, availableStart + availableLength - length);
    return std::max(backedOff, availableStart);
}

} // namespace

QPoint fittedPosition(const QRect& frame, const QRect& available)
{
    return {fitted(frame.x(), frame.width(), available.x(), available.width()),
            fitted(frame.y(), frame.height(), available.y(), available.height())};
}

} // namespace receiptnet::ui
