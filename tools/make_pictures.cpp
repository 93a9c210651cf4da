// SPDX-License-Identifier: Apache-2.0
// Draws the program's built-in pictures and writes them as BMP files:
//   make_pictures OUTPUT_DIR
// writes logo.bmp (the raster print job's picture, 180 x 38, 32 bits per
// pixel) and flag_fr.bmp, flag_uk.bmp (the language switch, 30 x 19, 24 bits
// per pixel). The results are committed in resources/; run this again only
// to change a design.

#include "supersampler.h"

#include "printing/bmp_writer.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using receiptnet::printing::kBlack;
using receiptnet::printing::kWhite;
using receiptnet::printing::PixelImage;
using receiptnet::printing::Rgb;
using namespace receiptnet::tools;

// 8 x 8 samples give up to 65 levels on an edge, enough for smooth strokes.
constexpr int kSamplesPerSide = 8;

// A pen line of the logo: inked where the distance to its centre line is at
// most half the pen's width.
struct Stroke {
    std::function<double(Point)> distance;
    double halfWidth;
};

Stroke segment(Point a, Point b, double halfWidth)
{
    return {[=](Point p) { return distanceToSegment(p, a, b); }, halfWidth};
}

Stroke arc(Point centre, double radius, double from, double to, double halfWidth)
{
    return {[=](Point p) { return distanceToArc(p, centre, radius, from, to); }, halfWidth};
}

Stroke dot(Point centre, double radius)
{
    return segment(centre, centre, radius);
}

// The word "receiptnet" in a round, monoline lower case: bowls are circles,
// stems straight, all drawn with one pen. The x-height runs from y = 15 to
// the baseline at y = 27; the p's descender reaches y = 33.5.
class Lettering {
public:
    explicit Lettering(double left) : x_(left) {}

    void letter(char c)
    {
        const double x = x_;
        const Point bowl{x + kBowl + kPen, kBowlCentreY};
        switch (c) {
        case 'r':
            stem(x + kPen, kXTop, kBase);
            addArc({x + kPen + kBowl, kBowlCentreY}, kBowl, 60, 180);
            x_ += 10.5;
            break;
        case 'e':
            addArc(bowl, kBowl, 0, 320);
            add(segment({x + kPen, kBowlCentreY}, {x + kPen + 2 * kBowl, kBowlCentreY}, kPen));
            x_ += 13.5;
            break;
        case 'c':
            addArc(bowl, kBowl, 45, 315);
            x_ += 12.5;
            break;
        case 'i':
            stem(x + kPen, kXTop, kBase);
            add(dot({x + kPen, 10.5}, 1.9));
            x_ += 5.5;
            break;
        case 'p':
            stem(x + kPen, kXTop, kDescender);
            addArc({x + kPen + kBowl, kBowlCentreY}, kBowl, 0, 360);
            x_ += 14;
            break;
        case 't':
            stem(x + 3.5, 10.5, 22);
            addArc({x + 7, 22}, 3.5, 180, 300);
            add(segment({x + 0.5, 16.5}, {x + 8.5, 16.5}, kPen));
            x_ += 11;
            break;
        case 'n':
            stem(x + kPen, kXTop, kBase);
            addArc({x + kPen + kBowl, kBowlCentreY}, kBowl, 0, 180);
            stem(x + kPen + 2 * kBowl, kBowlCentreY, kBase);
            x_ += 14.5;
            break;
        default:
            throw std::invalid_argument(std::string("no glyph for '") + c + "'");
        }
        x_ += kLetterSpacing;
    }

    bool inked(Point p) const
    {
        for (const auto& stroke : strokes_)
            if (stroke.distance(p) <= stroke.halfWidth)
                return true;
        return false;
    }

private:
    static constexpr double kPen = 1.35;
    static constexpr double kBowl = 4.5;
    static constexpr double kBowlCentreY = 21;
    // Stem ends, on the centre line: the round pen adds kPen beyond them.
    static constexpr double kXTop = 16.5;
    static constexpr double kBase = 25.5;
    static constexpr double kDescender = 32;
    static constexpr double kLetterSpacing = 1.3;

    void stem(double x, double top, double bottom) { add(segment({x, top}, {x, bottom}, kPen)); }
    void addArc(Point centre, double radius, double from, double to) { add(arc(centre, radius, from, to, kPen)); }
    void add(Stroke stroke) { strokes_.push_back(std::move(stroke)); }

    double x_;
    std::vector<Stroke> strokes_;
};

// A receipt printer seen from the front, a torn-off receipt with three lines
// of print coming out of its slot.
class PrinterGlyph {
public:
    Rgb colourAt(Point p) const
    {
        Rgb colour = kWhite;
        if (insideRoundedRect(p, {4, 5}, {36, 15}, 3))
            colour = kBlack;
        if (distanceToSegment(p, {31.5, 8}, {31.5, 8}) <= 1.2 || distanceToSegment(p, {8.5, 11.5}, {31.5, 11.5}) <= 1.1)
            colour = kWhite;
        if (insidePolygon(p, kPaper))
            colour = kWhite;
        if (distanceToOutline(p, kPaper) <= 0.9)
            colour = kBlack;
        for (const auto& line : kPrintedLines)
            if (distanceToSegment(p, line[0], line[1]) <= 0.85)
                colour = kBlack;
        return colour;
    }

private:
    static constexpr std::array<Point, 12> kPaper{{
        {10.5, 11.5}, {29.5, 11.5}, {29.5, 31}, {27.125, 34.5}, {24.75, 31}, {22.375, 34.5},
        {20, 31}, {17.625, 34.5}, {15.25, 31}, {12.875, 34.5}, {10.5, 31}, {10.5, 11.5},
    }};
    static constexpr std::array<std::array<Point, 2>, 3> kPrintedLines{{
        {{{14, 19}, {26, 19}}},
        {{{14, 23}, {23, 23}}},
        {{{14, 27}, {25, 27}}},
    }};
};

PixelImage drawLogo()
{
    Lettering word(45);
    for (const char c : std::string_view("receiptnet"))
        word.letter(c);
    const PrinterGlyph glyph;
    return render(180, 38, [&](Point p) { return word.inked(p) ? kBlack : glyph.colourAt(p); }, kSamplesPerSide);
}

// The French tricolour: blue, white and red bands of equal width.
PixelImage drawFrenchFlag()
{
    static constexpr Rgb kBlue{0, 35, 149};
    static constexpr Rgb kRed{237, 41, 57};
    static constexpr double kWidth = 30;
    return render(30, 19, [](Point p) { return p.x < kWidth / 3 ? kBlue : p.x < 2 * kWidth / 3 ? kWhite : kRed; },
                  kSamplesPerSide);
}

// The union flag, laid out on its usual 60 x 30 grid and squeezed into the
// button's 30 x 19 pixels.
PixelImage drawUnionFlag()
{
    static constexpr Rgb kBlue{1, 33, 105};
    static constexpr Rgb kRed{200, 16, 46};
    return render(30, 19, [](Point pixel) {
        const double u = pixel.x * 60.0 / 30.0, v = pixel.y * 30.0 / 19.0;
        // Signed distances to the two diagonals, positive below them.
        const double norm = std::sqrt(1.25);
        const double down = (v - u / 2) / norm;       // top left to bottom right
        const double up = (v - (30 - u / 2)) / norm;  // bottom left to top right
        const bool hoist = u < 30, top = v < 15;
        Rgb colour = kBlue;
        if (std::abs(down) <= 3 || std::abs(up) <= 3)
            colour = kWhite;
        // The red saltire is counterchanged: in the hoist the broad white
        // lies above the red, and the fly mirrors that by a half turn.
        const bool redDown = hoist == top ? (top ? down >= 0 && down <= 2 : down <= 0 && down >= -2) : false;
        const bool redUp = hoist != top ? (top ? up <= 0 && up >= -2 : up >= 0 && up <= 2) : false;
        if (redDown || redUp)
            colour = kRed;
        if (std::abs(u - 30) <= 5 || std::abs(v - 15) <= 5)
            colour = kWhite;
        if (std::abs(u - 30) <= 3 || std::abs(v - 15) <= 3)
            colour = kRed;
        return colour;
    }, kSamplesPerSide);
}

void save(const std::filesystem::path& path, const PixelImage& picture, int bitsPerPixel)
{
    const auto bytes = receiptnet::printing::writeBmp(picture, {.bitsPerPixel = bitsPerPixel});
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    std::size_t notWhite = 0;
    std::set<int> greys;
    for (std::size_t y = 0; y < picture.height(); ++y)
        for (const Rgb pixel : picture.row(y))
            if (pixel != kWhite) {
                ++notWhite;
                if (pixel.red == pixel.green && pixel.green == pixel.blue && pixel != kBlack)
                    greys.insert(pixel.red);
            }
    std::printf("%s: %zu x %zu, %d bits, %.1f%% of pixels not white, %zu grey tints\n", path.string().c_str(),
                picture.width(), picture.height(), bitsPerPixel,
                100.0 * double(notWhite) / double(picture.width() * picture.height()), greys.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    save(out / "logo.bmp", drawLogo(), 32);
    save(out / "flag_fr.bmp", drawFrenchFlag(), 24);
    save(out / "flag_uk.bmp", drawUnionFlag(), 24);
    return 0;
}
