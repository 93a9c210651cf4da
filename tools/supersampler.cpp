// SPDX-License-Identifier: Apache-2.0
#include "supersampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace receiptnet::tools {
namespace {

double length(double dx, double dy)
{
    return std::hypot(dx, dy);
}

double normalisedDegrees(double degrees)
{
    const double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

} // namespace

// Each pixel averages samplesPerSide squared samples taken at the centres of a regular grid inside
// it: with 4, the step is 0.25 and the samples sit at x + 0.125, 0.375, 0.625 and 0.875.
// samplesPerSide must be at least 1.
printing::PixelImage render(std::size_t width, std::size_t height, const Design& design, int samplesPerSide)
{
    printing::PixelImage picture(width, height);
    const double step = 1.0 / samplesPerSide;
    const double samples = double(samplesPerSide) * samplesPerSide;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            double red = 0, green = 0, blue = 0;
            for (int sy = 0; sy < samplesPerSide; ++sy)
                for (int sx = 0; sx < samplesPerSide; ++sx) {
                    const auto colour = design({double(x) + (sx + 0.5) * step, double(y) + (sy + 0.5) * step});
                    red += colour.red;
                    green += colour.green;
                    blue += colour.blue;
                }
            // Rounds to the nearest integer, so a mean of 127.5 becomes 128.
            const auto mean = [&](double sum) { return std::uint8_t(std::lround(sum / samples)); };
            picture.setPixel(x, y, {mean(red), mean(green), mean(blue)});
        }
    }
    return picture;
}

double distanceToSegment(Point p, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    // t is the projection of p onto the line, clamped so the nearest point stays on the segment:
    // for a (0,0), b (10,0) and p (15,3), t is 1.5, clamped to 1, giving hypot(5, 3). A segment of
    // zero length measures to a.
    const double t = lengthSquared == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
    return length(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distanceToArc(Point p, Point centre, double radius, double from, double to)
{
    // Screen y grows downwards, so "up" is -y.
    const double angle = normalisedDegrees(std::atan2(centre.y - p.y, p.x - centre.x) * 180.0 / std::numbers::pi);
    // A span of 360 or more is the full circle; otherwise it is taken mod 360, so from 350 to 10
    // spans 20, and a point at angle 5 gives (5 - 350) mod 360 = 15, on the arc.
    const double span = to - from >= 360 ? 360 : normalisedDegrees(to - from);
    if (normalisedDegrees(angle - from) <= span)
        return std::abs(length(p.x - centre.x, p.y - centre.y) - radius);
    const auto end = [&](double degrees) {
        const double r = degrees * std::numbers::pi / 180.0;
        // Sine is subtracted because screen y grows downwards.
        return Point{centre.x + radius * std::cos(r), centre.y - radius * std::sin(r)};
    };
    const Point a = end(from), b = end(to);
    return std::min(length(p.x - a.x, p.y - a.y), length(p.x - b.x, p.y - b.y));
}

bool insidePolygon(Point p, std::span<const Point> corners)
{
    bool inside = false;
    // j starts at the last corner, so the closing edge is counted; an empty span gives false. An
    // edge only toggles when it straddles p's y, which also keeps horizontal edges out of the
    // division.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Point a = corners[i], b = corners[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

double distanceToOutline(Point p, std::span<const Point> corners)
{
    // An empty span gives infinity.
    double nearest = INFINITY;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++)
        nearest = std::min(nearest, distanceToSegment(p, corners[j], corners[i]));
    return nearest;
}

bool insideRoundedRect(Point p, Point topLeft, Point bottomRight, double radius)
{
    // Clamping p into the rectangle shrunk by radius finds the nearest corner-circle centre; along
    // straight sides the distance is zero. std::clamp needs radius at most half of each side.
    const double x = std::clamp(p.x, topLeft.x + radius, bottomRight.x - radius);
    const double y = std::clamp(p.y, topLeft.y + radius, bottomRight.y - radius);
    return p.x >= topLeft.x && p.x <= bottomRight.x && p.y >= topLeft.y && p.y <= bottomRight.y
        && length(p.x - x, p.y - y) <= radius;
}

} // namespace receiptnet::tools
