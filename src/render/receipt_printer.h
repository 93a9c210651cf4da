// SPDX-License-Identifier: Apache-2.0
#pragma once

// The mechanism of a receipt printer of this family, seen from the
// paper: a line buffer that prints on a line feed, the print modes, pictures,
// barcodes, the cutter and the drawer kick. The command table drives it; it
// knows nothing of command bytes.

#include "render/barcode_symbols.h"
#include "render/glyph_cache.h"
#include "render/paper.h"
#include "render/printer_models.h"
#include "render/receipt_renderer.h"
#include "render/symbol_cache.h"
#include "render/symbol_settings.h"
#include "text/code_tables.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace receiptnet::render {

enum class Justification : std::uint8_t { Left, Centre, Right };
/// Where GS H puts the human-readable characters of a barcode.
enum class HriPosition : std::uint8_t { None, Above, Below, Both };

class ReceiptPrinter {
public:
    explicit ReceiptPrinter(const PrinterModel& model);

    /// The offset in the job of the command about to run, for the notes.
    void beginCommand(std::size_t offset) { offset_ = offset; }
    /// Records a note at the current command and writes it on the paper; the
    /// same text again only counts, and the count is added at the end.
    void note(std::string text);
    /// Notes why, and ends the rendering.
    void stop(std::string text);
    bool stopped() const { return stopped_; }

    // Text and the line buffer.
    void printable(std::uint8_t byte);
    void horizontalTab();
    /// Prints the line buffer and feeds at least `dots` (and at least the
    /// line's height); LF, ESC d and ESC J are this with different amounts.
    void printAndFeed(int dots);
    void printAndFeedLines(int lines) { printAndFeed(lines * lineSpacing_); }
    void lineFeed() { printAndFeed(lineSpacing_); }
    /// ESC @: modes back to their power-on values, the line buffer cleared.
    void initialize();
    /// ESC !: font B, emphasis, double height, double width and underline at once.
    void setPrintMode(std::uint8_t mode);
    void setFont(Font font) { font_ = font; }
    void setEmphasized(bool on) { emphasized_ = on; }
    void setUnderline(int thickness) { underline_ = thickness; }
    void setReverse(bool on) { reverse_ = on; }
    /// GS !: 1 to 8 times as wide and as high.
    void setCharacterSize(int widthTimes, int heightTimes);
    void setCharacterSpacing(int dots) { characterSpacing_ = dots; }
    void setJustification(Justification justification) { justification_ = justification; }
    void setLineSpacing(int dots) { lineSpacing_ = dots; }
    /// GS P: motion units of 1/across and 1/down inch; 0 keeps the
    /// printer's own. What is set already in units stays as it was set.
    void setMotionUnits(int across, int down);
    /// A distance in the current vertical or horizontal motion unit, as dots
    /// (the mechanism moves by whole dots: fractions are dropped).
    int dotsDown(int units) const { return units * model_.dotsPerInch / unitsDown_; }
    int dotsAcross(int units) const { return units * model_.dotsPerInch / unitsAcross_; }
    void setDefaultLineSpacing();
    void setLeftMargin(int dots);
    void setPrintAreaWidth(int dots);
    void setAbsolutePosition(int dots);
    /// ESC \\: forward or back from the current position, within the print area.
    void moveBy(int dots);
    void setTabPositions(std::span<const std::uint8_t> columns);
    void setCodeTable(const code_tables::CodeTable& table) { codeTable_ = &table; }
    /// ESC {: each line printed turned by 180 degrees within the print area.
    void setUpsideDown(bool on) { upsideDown_ = on; }
    /// ESC V: characters turned 90 degrees clockwise.
    void setRotated(bool on) { rotated_ = on; }
    int printAreaWidth() const { return areaWidth_; }

    // Pictures.
    /// GS v 0: rows of packed dots, leftmost dot in the high bit.
    void rasterImage(int scaleX, int scaleY, std::size_t bytesPerRow, std::size_t rows,
                     std::span<const std::uint8_t> data);
    /// ESC *: columns of 8 or 24 dots, top dot in the high bit, placed in the line.
    void bitImage(int scaleX, int scaleY, int dotsPerColumn, std::span<const std::uint8_t> data);

    // Barcodes.
    void setBarcodeHeight(int dots) { barcodeHeight_ = dots; }
    void setBarcodeModule(int dots) { barcodeModule_ = dots; }
    void setHriPosition(HriPosition position) { hriPosition_ = position; }
    void setHriFont(Font font) { hriFont_ = font; }
    void barcode(Symbology symbology, std::string_view data);
    /// The 2D symbols' settings and stored data, which GS ( k reads and writes.
    SymbolSettings& symbols() { return symbols_; }
    /// A 2D symbol encoded once per distinct data and settings; null, and
    /// noted, once the receipt's budget of symbol work is spent.
    std::shared_ptr<const EncodedSymbol> encodedSymbol(std::string_view settings, std::string_view data,
                                                       const std::function<EncodedSymbol()>& encode);
    /// Prints a 2D symbol, each module `moduleWidth` dots across and
    /// `moduleHeight` down; `what` names it in a note when it cannot fit.
    void matrixSymbol(const SymbolMatrix& matrix, int moduleWidth, int moduleHeight, std::string_view what);

    // Paper handling.
    /// Feeds `dots` and marks the cut with a dashed line.
    void cut(int feedDots);
    void drawerPulse(int pin, int onMs, int offMs);

    /// Ends the job: what is left in the line buffer stays there, as in the
    /// printer, and is named in a note.
    DrawnReceipt finish();

private:
    struct LineItem {
        int x;
        int width;
        const Glyph* glyph; // a character, or nullptr for `picture`
        Glyph picture;
        int scaleX;
        int scaleY;
        bool emphasized;
        bool reverse;
        int underline;

        const Glyph& dots() const { return glyph ? *glyph : picture; }
        int height() const { return dots().height * scaleY; }
    };

    int characterWidth() const;
    void addToLine(LineItem item);
    void drawItem(const LineItem& item, int left, int top, bool upsideDown);
    void flushLine();
    int justified(int width) const;
    bool feedPaperTo(int rows);
    void drawText(std::string_view text, Font font, int left, int top, Ink ink);
    void annotate(const std::string& text);
    void notePictureCut(std::size_t width, int room);

    const PrinterModel& model_;
    Paper paper_;
    std::vector<RenderNote> notes_;
    std::unordered_map<std::string, std::size_t> noteIndex_; // each note's text, to its place in notes_
    std::vector<std::size_t> noteRepeats_;                   // beside notes_: how often each came again
    std::size_t offset_ = 0;
    bool stopped_ = false;
    int y_ = 0; // the top of the next line on the paper

    std::vector<LineItem> line_;
    int x_ = 0; // the next character's place, from the print area's left

    Font font_;
    bool emphasized_;
    int underline_;
    bool reverse_;
    int widthTimes_;
    int heightTimes_;
    int characterSpacing_;
    Justification justification_;
    int lineSpacing_;
    int unitsAcross_; // motion units an inch
    int unitsDown_;
    int leftMargin_;
    int areaWidth_;
    std::vector<int> tabColumns_;
    const code_tables::CodeTable* codeTable_;
    bool upsideDown_;
    bool rotated_;
    SymbolSettings symbols_;
    SymbolCache symbolCache_; // kept through ESC @: the budget is the receipt's
    int barcodeHeight_;
    int barcodeModule_;
    HriPosition hriPosition_;
    Font hriFont_;
};

} // namespace receiptnet::render
