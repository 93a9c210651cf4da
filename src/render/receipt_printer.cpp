// SPDX-License-Identifier: Apache-2.0
#include "render/receipt_printer.h"

#include "printing/escpos_commands.h"

#include <algorithm>

namespace receiptnet::render {
namespace {

// Power-on barcode settings: 162 dots high, 3-dot modules.
constexpr int kDefaultBarcodeHeight = 162;
constexpr int kDefaultBarcodeModule = 3;
// Tabs every 8 characters, 32 of them at most, as the printer sets them.
constexpr int kDefaultTabEvery = 8;
constexpr std::size_t kMaxTabs = 32;
// ESC $ can move back along a line, so a job could stack characters on one
// line for ever; the line prints once it holds this many.
constexpr std::size_t kMaxLineItems = 512;
// Notes past this many are summed up in one, so a job of junk bytes cannot
// fill the paper with them.
constexpr std::size_t kMaxNotes = 100;
// The cut mark: dashes across the paper with a little paper either side.
constexpr int kCutMargin = 6;
constexpr int kDashLength = 8;
constexpr int kDashGap = 6;
constexpr int kCutThickness = 2;

// A glyph turned 90 degrees clockwise: its left column becomes its top row.
Glyph turnedClockwise(const Glyph& glyph)
{
    Glyph turned{glyph.height, glyph.width, std::vector<std::uint8_t>(glyph.dots.size())};
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            turned.dots[std::size_t(x * turned.width + (glyph.height - 1 - y))] = glyph.at(x, y);
    return turned;
}

} // namespace

ReceiptPrinter::ReceiptPrinter(const PrinterModel& model)
    : model_(model)
    , paper_(model)
{
    initialize();
}

void ReceiptPrinter::initialize()
{
    line_.clear();
    x_ = 0;
    font_ = Font::A;
    emphasized_ = false;
    underline_ = 0;
    reverse_ = false;
    widthTimes_ = heightTimes_ = 1;
    characterSpacing_ = 0;
    justification_ = Justification::Left;
    lineSpacing_ = model_.lineSpacingDots;
    unitsAcross_ = model_.unitsAcross;
    unitsDown_ = model_.unitsDown;
    leftMargin_ = 0;
    areaWidth_ = paper_.width();
    tabColumns_.clear();
    for (std::size_t tab = 1; tab <= kMaxTabs; ++tab)
        tabColumns_.push_back(int(tab) * kDefaultTabEvery);
    codeTable_ = &code_tables::standard();
    upsideDown_ = false;
    rotated_ = false;
    symbols_ = {};
    barcodeHeight_ = kDefaultBarcodeHeight;
    barcodeModule_ = kDefaultBarcodeModule;
    hriPosition_ = HriPosition::None;
    hriFont_ = Font::A;
}

void ReceiptPrinter::note(std::string text)
{
    // The same note again (an italic command on every line, a drawer kicked
    // twice) is counted on the first: one note a line would break up what
    // the lines draw together, a box or a column picture.
    if (const auto seen = noteIndex_.find(text); seen != noteIndex_.end()) {
        ++noteRepeats_[seen->second];
        return;
    }
    if (notes_.size() > kMaxNotes)
        return;
    if (notes_.size() == kMaxNotes)
        text = "more than " + std::to_string(kMaxNotes) + " notes: the rest are left out";
    annotate(text);
    noteIndex_.emplace(text, notes_.size());
    noteRepeats_.push_back(0);
    notes_.push_back({offset_, std::move(text)});
}

void ReceiptPrinter::stop(std::string text)
{
    note(std::move(text));
    stopped_ = true;
}

void ReceiptPrinter::setPrintMode(std::uint8_t mode)
{
    using namespace printing::escpos::command;
    font_ = (mode & kPrintModeFontB) ? Font::B : Font::A;
    emphasized_ = mode & kPrintModeEmphasized;
    heightTimes_ = (mode & kPrintModeDoubleHeight) ? 2 : 1;
    widthTimes_ = (mode & kPrintModeDoubleWidth) ? 2 : 1;
    underline_ = (mode & kPrintModeUnderline) ? 1 : 0;
}

void ReceiptPrinter::setCharacterSize(int widthTimes, int heightTimes)
{
    widthTimes_ = std::clamp(widthTimes, 1, 8);
    heightTimes_ = std::clamp(heightTimes, 1, 8);
}

void ReceiptPrinter::setDefaultLineSpacing()
{
    lineSpacing_ = model_.lineSpacingDots;
}

void ReceiptPrinter::setMotionUnits(int across, int down)
{
    unitsAcross_ = across == 0 ? model_.unitsAcross : across;
    unitsDown_ = down == 0 ? model_.unitsDown : down;
}

void ReceiptPrinter::setLeftMargin(int dots)
{
    leftMargin_ = std::clamp(dots, 0, paper_.width() - 1);
    areaWidth_ = std::min(areaWidth_, paper_.width() - leftMargin_);
}

void ReceiptPrinter::setPrintAreaWidth(int dots)
{
    areaWidth_ = std::clamp(dots, 1, paper_.width() - leftMargin_);
}

void ReceiptPrinter::setAbsolutePosition(int dots)
{
    if (dots < areaWidth_)
        x_ = dots;
}

void ReceiptPrinter::moveBy(int dots)
{
    if (x_ + dots >= 0 && x_ + dots < areaWidth_)
        x_ += dots;
}

void ReceiptPrinter::setTabPositions(std::span<const std::uint8_t> columns)
{
    tabColumns_.clear();
    for (const std::uint8_t column : columns)
        if (tabColumns_.empty() || column > tabColumns_.back()) // the printer ends the list at a step back
            tabColumns_.push_back(column);
        else
            break;
}

int ReceiptPrinter::characterWidth() const
{
    return (cellSize(font_).width + characterSpacing_) * widthTimes_;
}

void ReceiptPrinter::printable(std::uint8_t byte)
{
    const Glyph& glyph = glyphFor(font_, code_tables::decodeByte(*codeTable_, byte));
    if (!rotated_) {
        addToLine({x_, characterWidth(), &glyph, {}, widthTimes_, heightTimes_, emphasized_, reverse_, underline_});
        return;
    }
    // Turned characters take their height across; the printer draws no
    // underline under them.
    Glyph turned = turnedClockwise(glyph);
    const int width = (turned.width + characterSpacing_) * widthTimes_;
    addToLine({x_, width, nullptr, std::move(turned), widthTimes_, heightTimes_, emphasized_, reverse_, 0});
}

void ReceiptPrinter::addToLine(LineItem item)
{
    // A line that runs past the print area prints and the rest goes on the next.
    if ((x_ + item.width > areaWidth_ && !line_.empty()) || line_.size() >= kMaxLineItems) {
        lineFeed();
        item.x = 0;
    }
    x_ = item.x + item.width;
    line_.push_back(std::move(item));
}

void ReceiptPrinter::horizontalTab()
{
    const int width = characterWidth();
    for (const int column : tabColumns_) {
        if (column * width > x_) {
            if (column * width < areaWidth_)
                x_ = column * width;
            return;
        }
    }
}

int ReceiptPrinter::justified(int width) const
{
    const int room = std::max(areaWidth_ - width, 0);
    const int shift = justification_ == Justification::Centre ? room / 2
                      : justification_ == Justification::Right ? room
                                                                : 0;
    return leftMargin_ + shift;
}

bool ReceiptPrinter::feedPaperTo(int rows)
{
    if (paper_.feedTo(rows))
        return true;
    if (!stopped_) {
        stopped_ = true;
        y_ = paper_.maxLength();
        const std::string text = "the paper reached 2 m (" + std::to_string(paper_.maxLength()) +
                                 " dots): the rest of the job is not drawn";
        // Past the note that the rest are left out, the list says no more:
        // the paper still shows why it ends.
        if (notes_.size() <= kMaxNotes)
            notes_.push_back({offset_, text});
        drawText(text.substr(0, std::size_t(paper_.width() / cellSize(Font::B).width)), Font::B, 0,
                 paper_.maxLength() - cellSize(Font::B).height, Ink::Note);
    }
    return false;
}

void ReceiptPrinter::printAndFeed(int dots)
{
    int height = 0, width = 0;
    for (const auto& item : line_) {
        height = std::max(height, item.height());
        width = std::max(width, item.x + item.width);
    }
    if (!feedPaperTo(y_ + std::max(height, dots)))
        return;
    const int left = justified(width);
    for (const auto& item : line_) {
        if (!upsideDown_) {
            drawItem(item, left + item.x, y_ + height - item.height(), false); // characters stand on one baseline
            continue;
        }
        // Turned about the print area's centre: the line reads from the
        // right, and its baseline is at the top.
        const int x = left + item.x;
        drawItem(item, 2 * leftMargin_ + areaWidth_ - x - item.width, y_, true);
    }
    y_ += std::max(height, dots);
    line_.clear();
    x_ = 0;
}

void ReceiptPrinter::flushLine()
{
    if (!line_.empty())
        printAndFeed(0);
}

void ReceiptPrinter::drawItem(const LineItem& item, int left, int top, bool upsideDown)
{
    const Glyph& dots = item.dots();
    const Ink ink = item.reverse ? Ink::None : Ink::Black;
    if (item.reverse)
        paper_.fill(left, top, item.width, item.height(), Ink::Black);
    // Emphasis prints each dot twice, the second one dot to the right.
    const auto dot = [&](int x, int y) {
        return upsideDown ? dots.at(dots.width - 1 - x, dots.height - 1 - y) : dots.at(x, y);
    };
    const auto inked = [&](int x, int y) {
        return x < dots.width && (dot(x, y) || (item.emphasized && x > 0 && dot(x - 1, y)));
    };
    for (int y = 0; y < dots.height; ++y)
        for (int x = 0; x < dots.width; ++x) {
            if (!inked(x, y))
                continue;
            const int start = x;
            while (inked(x + 1, y))
                ++x;
            paper_.fill(left + start * item.scaleX, top + y * item.scaleY, (x + 1 - start) * item.scaleX, item.scaleY,
                        ink);
        }
    if (item.underline > 0 && !item.reverse)
        paper_.fill(left, upsideDown ? top : top + item.height() - item.underline, item.width, item.underline,
                    Ink::Black);
}

void ReceiptPrinter::drawText(std::string_view text, Font font, int left, int top, Ink ink)
{
    const CellSize cell = cellSize(font);
    for (const char c : text) {
        const Glyph& glyph = glyphFor(font, code_tables::decodeByte(code_tables::standard(), std::uint8_t(c)));
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x)
                if (glyph.at(x, y))
                    paper_.set(left + x, top + y, ink);
        left += cell.width;
    }
}

void ReceiptPrinter::annotate(const std::string& text)
{
    // Notes go on the paper where they happen, in font B, wrapped at the width.
    const CellSize cell = cellSize(Font::B);
    const std::size_t perLine = std::size_t(paper_.width() / cell.width);
    for (std::size_t at = 0; at < text.size() && !stopped_; at += perLine) {
        if (!feedPaperTo(y_ + cell.height))
            return;
        drawText(std::string_view(text).substr(at, perLine), Font::B, 0, y_, Ink::Note);
        y_ += cell.height;
    }
}

void ReceiptPrinter::rasterImage(int scaleX, int scaleY, std::size_t bytesPerRow, std::size_t rows,
                                 std::span<const std::uint8_t> data)
{
    flushLine();
    const std::size_t fullWidth = bytesPerRow * 8 * std::size_t(scaleX);
    if (fullWidth > std::size_t(areaWidth_) && rows > 0)
        notePictureCut(fullWidth, areaWidth_);
    const int width = int(std::min<std::size_t>(fullWidth, std::size_t(areaWidth_)));
    const int left = justified(width);
    // Only the bytes that land on the print area are looked at; the rest falls off.
    const std::size_t bytesShown = std::min(bytesPerRow, std::size_t(areaWidth_ / (8 * scaleX) + 1));
    for (std::size_t row = 0; row < rows; ++row) {
        if (!feedPaperTo(y_ + scaleY))
            return;
        const auto bits = data.subspan(row * bytesPerRow, bytesShown);
        for (std::size_t byte = 0; byte < bits.size(); ++byte)
            for (int bit = 0; bit < 8; ++bit)
                if (bits[byte] & (0x80 >> bit)) {
                    const int x = (int(byte) * 8 + bit) * scaleX;
                    if (x < areaWidth_)
                        paper_.fill(left + x, y_, std::min(scaleX, areaWidth_ - x), scaleY, Ink::Black);
                }
        y_ += scaleY;
    }
}

void ReceiptPrinter::notePictureCut(std::size_t width, int room)
{
    note("picture cut at the print area's edge: " + std::to_string(width) + " dots wide, " +
         std::to_string(std::max(room, 0)) + " dots of room; the printer drops the rest too");
}

void ReceiptPrinter::bitImage(int scaleX, int scaleY, int dotsPerColumn, std::span<const std::uint8_t> data)
{
    const std::size_t bytesPerColumn = std::size_t(dotsPerColumn / 8);
    const std::size_t columns = data.size() / bytesPerColumn;
    // What would run past the print area is dropped by the printer.
    const std::size_t shown = std::min(columns, std::size_t(std::max(areaWidth_ - x_, 0) / scaleX));
    if (shown < columns)
        notePictureCut(columns * std::size_t(scaleX), areaWidth_ - x_);
    Glyph picture{int(shown), dotsPerColumn, std::vector<std::uint8_t>(shown * std::size_t(dotsPerColumn))};
    for (std::size_t column = 0; column < shown; ++column)
        for (int y = 0; y < dotsPerColumn; ++y)
            if (data[column * bytesPerColumn + std::size_t(y / 8)] & (0x80 >> (y % 8)))
                picture.dots[std::size_t(y) * shown + column] = 1;
    if (shown > 0)
        addToLine({x_, int(shown) * scaleX, nullptr, std::move(picture), scaleX, scaleY, false, false, 0});
}

void ReceiptPrinter::barcode(Symbology symbology, std::string_view data)
{
    flushLine();
    // Every symbology takes at least a dot per byte of data: longer data
    // cannot fit, and is not encoded at all, however long the job makes it.
    if (data.size() > std::size_t(areaWidth_)) {
        note("barcode not printed: " + std::to_string(data.size()) + " bytes of data cannot fit the print area");
        return;
    }
    auto encoded = encodeBarcode(symbology, data, barcodeModule_);
    if (const auto* why = std::get_if<std::string>(&encoded)) {
        note("barcode not printed: " + *why);
        return;
    }
    const BarcodeSymbol& symbol = std::get<BarcodeSymbol>(encoded);
    const int width = symbol.width();
    if (width > areaWidth_) {
        note("barcode not printed: " + std::to_string(width) + " dots wide, the print area " +
             std::to_string(areaWidth_));
        return;
    }
    const int left = justified(width);
    const CellSize cell = cellSize(hriFont_);
    const int textLeft = left + (width - int(symbol.text.size()) * cell.width) / 2;
    const bool above = hriPosition_ == HriPosition::Above || hriPosition_ == HriPosition::Both;
    const bool below = hriPosition_ == HriPosition::Below || hriPosition_ == HriPosition::Both;
    if (above) {
        if (!feedPaperTo(y_ + cell.height))
            return;
        drawText(symbol.text, hriFont_, textLeft, y_, Ink::Black);
        y_ += cell.height;
    }
    if (!feedPaperTo(y_ + barcodeHeight_))
        return;
    int x = left;
    for (std::size_t i = 0; i < symbol.widths.size(); ++i) {
        if (i % 2 == 0)
            paper_.fill(x, y_, symbol.widths[i], barcodeHeight_, Ink::Black);
        x += symbol.widths[i];
    }
    y_ += barcodeHeight_;
    if (below) {
        if (!feedPaperTo(y_ + cell.height))
            return;
        drawText(symbol.text, hriFont_, textLeft, y_, Ink::Black);
        y_ += cell.height;
    }
}

std::shared_ptr<const EncodedSymbol> ReceiptPrinter::encodedSymbol(std::string_view settings, std::string_view data,
                                                                   const std::function<EncodedSymbol()>& encode)
{
    auto symbol = symbolCache_.find(settings, data, encode);
    if (!symbol)
        note("2D symbol not drawn: this preview's budget of symbol work (" +
             std::to_string(SymbolCache::kBudget / 1024) + " KiB of symbol data a receipt) is spent");
    return symbol;
}

void ReceiptPrinter::matrixSymbol(const SymbolMatrix& matrix, int moduleWidth, int moduleHeight, std::string_view what)
{
    flushLine();
    const int width = matrix.columns * moduleWidth;
    if (width > areaWidth_) {
        note(std::string(what) + " not printed: " + std::to_string(width) + " dots wide, the print area " +
             std::to_string(areaWidth_));
        return;
    }
    const int left = justified(width);
    // What passes the 2 m is cut off there, as the paper is.
    const bool fits = feedPaperTo(y_ + matrix.rows * moduleHeight);
    for (int y = 0; y < matrix.rows; ++y)
        for (int x = 0; x < matrix.columns; ++x) {
            if (!matrix.at(x, y))
                continue;
            const int start = x;
            while (x + 1 < matrix.columns && matrix.at(x + 1, y))
                ++x;
            paper_.fill(left + start * moduleWidth, y_ + y * moduleHeight, (x + 1 - start) * moduleWidth,
                        moduleHeight, Ink::Black);
        }
    if (fits)
        y_ += matrix.rows * moduleHeight;
}

void ReceiptPrinter::cut(int feedDots)
{
    flushLine();
    const int line = y_ + feedDots + kCutMargin;
    if (!feedPaperTo(line + kCutThickness + kCutMargin))
        return;
    for (int x = 0; x < paper_.width(); x += kDashLength + kDashGap)
        paper_.fill(x, line, kDashLength, kCutThickness, Ink::Note);
    y_ = line + kCutThickness + kCutMargin;
}

void ReceiptPrinter::drawerPulse(int pin, int onMs, int offMs)
{
    note("drawer pulse: pin " + std::to_string(pin) + ", " + std::to_string(onMs) + " ms on, " +
         std::to_string(offMs) + " ms off");
}

DrawnReceipt ReceiptPrinter::finish()
{
    if (!line_.empty() && !stopped_)
        note(std::to_string(line_.size()) + " characters wait in the printer for a line feed: not printed yet");
    for (std::size_t i = 0; i < noteRepeats_.size(); ++i)
        if (noteRepeats_[i] > 0)
            notes_[i].text += " (" + std::to_string(noteRepeats_[i] + 1) + " times)";
    return {std::move(paper_), std::move(notes_)};
}

} // namespace receiptnet::render
