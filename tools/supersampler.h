// SPDX-License-Identifier: Apache-2.0
#pragma once

// Drawing for the picture generator: a design is a function from a point to
// a colour, and a pixel is the average of that function over a grid of
// points inside it. That gives smooth (anti-aliased) edges without any
// graphics library, and the same bytes on every machine.

#include "printing/pixel_image.h"

#include <functional>
#include <span>

namespace receiptnet::tools {

/// A point in pixel units; (0, 0) is the top-left corner of the picture.
struct Point {
    double x = 0;
    double y = 0;
};

/// The colour of a design at a point.
using Design = std::function<printing::Rgb(Point)>;

/// Renders a design, averaging samplesPerSide x samplesPerSide points per pixel.
printing::PixelImage render(std::size_t width, std::size_t height, const Design& design, int samplesPerSide);

/// Distance from p to the segment from a to b.
double distanceToSegment(Point p, Point a, Point b);

/// Distance from p to the arc of the circle (centre, radius) running
/// anticlockwise as seen on screen from angle `from` to angle `to`, in
/// degrees, 0 pointing right and 90 up.
double distanceToArc(Point p, Point centre, double radius, double from, double to);

/// Whether p lies inside the closed polygon (even-odd rule).
bool insidePolygon(Point p, std::span<const Point> corners);

/// Distance from p to the outline of the closed polygon.
double distanceToOutline(Point p, std::span<const Point> corners);

/// Whether p lies inside the rectangle with rounded corners.
bool insideRoundedRect(Point p, Point topLeft, Point bottomRight, double radius);

} // namespace receiptnet::tools
