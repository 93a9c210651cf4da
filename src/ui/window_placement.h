// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QPoint>
#include <QRect>

namespace receiptnet::ui {

/// Where a window whose frame is `frame` (at its designed place) opens on a
/// screen whose free area is `available`: where designed when it fits there,
/// otherwise moved just enough to fit, and, on a screen too small for it,
/// with its top left corner (title bar, close box) on the screen.
QPoint fittedPosition(const QRect& frame, const QRect& available);

} // namespace receiptnet::ui
