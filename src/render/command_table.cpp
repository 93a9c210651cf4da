// SPDX-License-Identifier: Apache-2.0
#include "render/command_table.h"

#include "printing/escpos_commands.h"
#include "render/extended_functions.h"
#include "text/code_tables.h"

#include <algorithm>
#include <array>

namespace receiptnet::render {
namespace {

namespace cmd = printing::escpos::command;

using P = const Parameters&;
using R = ReceiptPrinter&;

// --- Length rules -------------------------------------------------------------

constexpr std::size_t kCutShort = std::size_t(-1);

// GS v 0 m xL xH yL yH, then x * y bytes.
std::optional<std::size_t> rasterLength(std::span<const std::uint8_t> rest)
{
    if (rest.size() < 5)
        return kCutShort;
    const std::size_t x = rest[1] | std::size_t(rest[2]) << 8, y = rest[3] | std::size_t(rest[4]) << 8;
    return 5 + x * y;
}

// ESC * m nL nH, then n columns of 1 (8-dot modes) or 3 (24-dot modes) bytes.
std::optional<std::size_t> bitImageLength(std::span<const std::uint8_t> rest)
{
    if (rest.size() < 3)
        return kCutShort;
    const std::size_t columns = rest[1] | std::size_t(rest[2]) << 8;
    const std::size_t bytesPerColumn = rest[0] >= 32 ? 3 : 1;
    return 3 + bytesPerColumn * columns;
}

// GS k m: from m = 65 on a length byte and that many bytes, below 65 bytes
// up to a NUL.
std::optional<std::size_t> barcodeLength(std::span<const std::uint8_t> rest)
{
    if (rest.empty())
        return kCutShort;
    if (rest[0] >= cmd::kBarcodeLengthForm)
        return rest.size() < 2 ? kCutShort : 2 + std::size_t(rest[1]);
    const auto end = std::find(rest.begin() + 1, rest.end(), 0);
    return end == rest.end() ? kCutShort : std::size_t(end - rest.begin()) + 1;
}

// ESC D n1 ... nk NUL, k at most 32; past 32 the printer reads on as data.
std::optional<std::size_t> tabLength(std::span<const std::uint8_t> rest)
{
    constexpr std::size_t kMaxTabs = 32;
    const auto window = rest.first(std::min(rest.size(), kMaxTabs + 1));
    const auto end = std::find(window.begin(), window.end(), 0);
    if (end != window.end())
        return std::size_t(end - window.begin()) + 1;
    return window.size() > kMaxTabs ? kMaxTabs : kCutShort;
}

// GS V m [n]: the feed-and-cut forms take n.
std::optional<std::size_t> cutLength(std::span<const std::uint8_t> rest)
{
    if (rest.empty())
        return kCutShort;
    return rest[0] >= 65 ? 2 : 1;
}

// The extended functions: pL pH, then that many bytes.
std::optional<std::size_t> extendedLength(std::span<const std::uint8_t> rest)
{
    if (rest.size() < 2)
        return kCutShort;
    return 2 + (rest[0] | std::size_t(rest[1]) << 8);
}

// ESC ( / GS ( / FS ( with a letter the table does not know: fn pL pH,
// then that many bytes.
std::optional<std::size_t> unknownExtendedLength(std::span<const std::uint8_t> rest)
{
    if (rest.empty())
        return kCutShort;
    const auto length = extendedLength(rest.subspan(1));
    return *length == kCutShort ? kCutShort : 1 + *length;
}

std::size_t littleEndian32(std::span<const std::uint8_t> bytes)
{
    return bytes[0] | std::size_t(bytes[1]) << 8 | std::size_t(bytes[2]) << 16 | std::size_t(bytes[3]) << 24;
}

// GS 8 L: p1..p4, a 32-bit length, then that many bytes.
std::optional<std::size_t> longExtendedLength(std::span<const std::uint8_t> rest)
{
    if (rest.size() < 4)
        return kCutShort;
    return 4 + littleEndian32(rest);
}

// GS D 0 fn a kc1 kc2 b c, then a whole Windows BMP file, whose length its
// own header gives ("BM" and a 32-bit file size). fn 'C' stores it in NV
// memory, 'S' in download memory.
std::optional<std::size_t> bmpGraphicsLength(std::span<const std::uint8_t> rest)
{
    constexpr std::size_t kParameters = 7, kBmpSizeEnd = 6, kBmpFileHeader = 14;
    if (rest.size() < kParameters + kBmpSizeEnd)
        return kCutShort;
    if (rest[0] != '0' || (rest[1] != 'C' && rest[1] != 'S') || rest[kParameters] != 'B' || rest[kParameters + 1] != 'M')
        return std::nullopt;
    const std::size_t fileSize = littleEndian32(rest.subspan(kParameters + 2));
    if (fileSize < kBmpFileHeader)
        return std::nullopt;
    return kParameters + fileSize;
}

// DLE EOT n: the ink and slip statuses (n = 7, 8) take one more byte.
std::optional<std::size_t> realTimeStatusLength(std::span<const std::uint8_t> rest)
{
    if (rest.empty())
        return kCutShort;
    return (rest[0] == 7 || rest[0] == 8) ? 2 : 1;
}

// DLE DC4 fn: pulse (1) m t, power-off (2) a b, buzzer (3) a n r t1 t2,
// status (7) m, clear buffers (8) d1..d7.
std::optional<std::size_t> realTimeCommandLength(std::span<const std::uint8_t> rest)
{
    if (rest.empty())
        return kCutShort;
    switch (rest[0]) {
    case 1: case 2: return 3;
    case 3: return 6;
    case 7: return 2;
    case 8: return 8;
    default: return std::nullopt;
    }
}

// ESC & y c1 c2, then for each character from c1 to c2 its width x and y * x bytes.
std::optional<std::size_t> userCharactersLength(std::span<const std::uint8_t> rest)
{
    if (rest.size() < 3)
        return kCutShort;
    const std::size_t y = rest[0];
    if (rest[2] < rest[1])
        return std::nullopt;
    std::size_t at = 3;
    for (int c = rest[1]; c <= rest[2]; ++c) {
        if (at >= rest.size())
            return kCutShort;
        at += 1 + y * rest[at];
    }
    return at;
}

// FS q n, then n images of xL xH yL yH and x * y * 8 bytes.
std::optional<std::size_t> nvImagesLength(std::span<const std::uint8_t> rest)
{
    if (rest.empty())
        return kCutShort;
    std::size_t at = 1;
    for (int image = 0; image < rest[0]; ++image) {
        if (at + 4 > rest.size())
            return kCutShort;
        at += 4 + (rest[at] | std::size_t(rest[at + 1]) << 8) * (rest[at + 2] | std::size_t(rest[at + 3]) << 8) * 8;
    }
    return at;
}

// GS * x y, then x * y * 8 bytes.
std::optional<std::size_t> downloadedImageLength(std::span<const std::uint8_t> rest)
{
    if (rest.size() < 2)
        return kCutShort;
    return 2 + std::size_t(rest[0]) * rest[1] * 8;
}

// GS Q 0 m xL xH yL yH, then x * y bytes.
std::optional<std::size_t> variableImageLength(std::span<const std::uint8_t> rest)
{
    if (rest.size() < 5)
        return kCutShort;
    return 5 + (rest[1] | std::size_t(rest[2]) << 8) * (rest[3] | std::size_t(rest[4]) << 8);
}

// FS g 1 m a1 a2 a3 a4 nL nH, then n bytes.
std::optional<std::size_t> nvMemoryLength(std::span<const std::uint8_t> rest)
{
    if (rest.size() < 7)
        return kCutShort;
    return 7 + (rest[5] | std::size_t(rest[6]) << 8);
}

// GS C ; sa ; sb ; sn ; sr ; sc ; : five numbers, each ended by ';', of at
// most five digits.
std::optional<std::size_t> counterModeLength(std::span<const std::uint8_t> rest)
{
    constexpr int kFields = 5;
    constexpr std::size_t kLongest = kFields * 6;
    int ended = 0;
    for (std::size_t i = 0; i < rest.size() && i < kLongest; ++i)
        if (rest[i] == ';' && ++ended == kFields)
            return i + 1;
    return rest.size() < kLongest ? std::optional<std::size_t>(kCutShort) : std::nullopt;
}

// --- Defined ranges -------------------------------------------------------------
//
// As the command reference defines them for the TM printers; a parameter
// a rule does not name takes any value.

// The place of the first of `rest` outside its set of values (one set a
// parameter, in order), or none.
std::optional<std::size_t> firstOutside(std::span<const std::uint8_t> rest,
                                        std::initializer_list<bool (*)(std::uint8_t)> inRange)
{
    std::size_t at = 0;
    for (const auto check : inRange) {
        if (at >= rest.size())
            break;
        if (!check(rest[at]))
            return at;
        ++at;
    }
    return std::nullopt;
}

bool anyValue(std::uint8_t)
{
    return true;
}

// 0 to 2 or their ASCII digits: ESC -, ESC V, ESC M, ESC a, GS f.
bool zeroToTwo(std::uint8_t n)
{
    return n <= 2 || (n >= '0' && n <= '2');
}

// ESC R: the international character sets.
bool internationalSetNumber(std::uint8_t n)
{
    return n <= 17 || (n >= 66 && n <= 75) || n == 82;
}

std::optional<std::size_t> zeroToTwoRange(std::span<const std::uint8_t> rest)
{
    return firstOutside(rest, {zeroToTwo});
}

std::optional<std::size_t> internationalSetRange(std::span<const std::uint8_t> rest)
{
    return firstOutside(rest, {internationalSetNumber});
}

// GS H: 0 to 3, or their ASCII digits.
std::optional<std::size_t> hriPositionRange(std::span<const std::uint8_t> rest)
{
    return firstOutside(rest, {[](std::uint8_t n) { return n <= 3 || (n >= '0' && n <= '3'); }});
}

// GS !: 1 to 8 times each way, a nibble each.
std::optional<std::size_t> characterSizeRange(std::span<const std::uint8_t> rest)
{
    return firstOutside(rest, {[](std::uint8_t n) { return (n >> 4) <= 7 && (n & 0x0F) <= 7; }});
}

// GS h: 1 to 255 dots.
std::optional<std::size_t> barcodeHeightRange(std::span<const std::uint8_t> rest)
{
    return firstOutside(rest, {[](std::uint8_t n) { return n >= 1; }});
}

// GS w: modules of 2 to 6 dots.
std::optional<std::size_t> barcodeWidthRange(std::span<const std::uint8_t> rest)
{
    return firstOutside(rest, {[](std::uint8_t n) { return n >= 2 && n <= 6; }});
}

// GS k m: 0 to 6 end at a NUL, 65 to 78 carry their length.
std::optional<std::size_t> barcodeRange(std::span<const std::uint8_t> rest)
{
    return firstOutside(rest, {[](std::uint8_t m) { return m <= 6 || (m >= 65 && m <= 78); }});
}

// ESC p m t1 t2: pin 2 (0, '0') or pin 5 (1, '1'); any times.
std::optional<std::size_t> pulseRange(std::span<const std::uint8_t> rest)
{
    return firstOutside(rest, {[](std::uint8_t m) { return m == 0 || m == 1 || m == '0' || m == '1'; }, anyValue,
                               anyValue});
}

// GS V m: cut (0, 1, '0', '1'), feed and cut (65, 66), feed, cut and feed
// back (97, 98), feed to the cut and cut after the next job (103, 104).
std::optional<std::size_t> cutRange(std::span<const std::uint8_t> rest)
{
    return firstOutside(rest, {[](std::uint8_t m) {
                            return m == 0 || m == 1 || m == '0' || m == '1' || m == 65 || m == 66 || m == 97 ||
                                   m == 98 || m == 103 || m == 104;
                        }});
}

// ESC * m: 8-dot single and double density (0, 1), 24-dot (32, 33).
std::optional<std::size_t> bitImageRange(std::span<const std::uint8_t> rest)
{
    return firstOutside(rest, {[](std::uint8_t m) { return m == 0 || m == 1 || m == 32 || m == 33; }});
}

// GS v 0 m: 0 to 3, or their ASCII digits.
std::optional<std::size_t> rasterRange(std::span<const std::uint8_t> rest)
{
    return hriPositionRange(rest);
}

// --- What the printer does ----------------------------------------------------

// Settings of the printer's own that leave the paper as it is.
void nothingOnPaper(R, P) {}

// Mode parameters read bit 0 or the ASCII digit; both forms are in use.
bool on(std::uint8_t n)
{
    return n & 1;
}

// ESC V n: 1 and 2 turn with one or one and a half dots between characters.
void rotation(R printer, P p)
{
    const int n = p[0] >= '0' ? p[0] - '0' : p[0];
    printer.setRotated(n == 1 || n == 2);
}

void justification(R printer, P p)
{
    switch (p[0]) {
    case 0: case '0': printer.setJustification(Justification::Left); break;
    case 1: case '1': printer.setJustification(Justification::Centre); break;
    case 2: case '2': printer.setJustification(Justification::Right); break;
    default: break;
    }
}

void underline(R printer, P p)
{
    const int thickness = (p[0] == 1 || p[0] == '1') ? 1 : (p[0] == 2 || p[0] == '2') ? 2 : 0;
    printer.setUnderline(thickness);
}

// ESC M and GS f: n or its ASCII digit; the printer ignores other values.
std::optional<Font> fontNumber(std::uint8_t n)
{
    switch (n) {
    case 0: case '0': return Font::A;
    case 1: case '1': return Font::B;
    case 2: case '2': return Font::C;
    default: return std::nullopt;
    }
}

void font(R printer, P p)
{
    if (const auto font = fontNumber(p[0]))
        printer.setFont(*font);
}

void hriFont(R printer, P p)
{
    if (const auto font = fontNumber(p[0]))
        printer.setHriFont(*font);
}

void codeTable(R printer, P p)
{
    const code_tables::CodeTable* table = code_tables::find(p[0]);
    if (!table)
        printer.note(hexBytes(p.command) + ": no code table " + std::to_string(p[0]) + "; the table stays");
    else if (!table->upper)
        printer.note(hexBytes(p.command) + ": code table " + std::to_string(p[0]) + " (" + std::string(table->name) +
                     ") is not drawn; the table stays");
    else
        printer.setCodeTable(*table);
}

void internationalSet(R printer, P p)
{
    if (p[0] != 0)
        printer.note(hexBytes(p.command) + ": only the USA character set is drawn");
}

void tabPositions(R printer, P p)
{
    auto columns = p.bytes;
    if (!columns.empty() && columns.back() == 0)
        columns = columns.first(columns.size() - 1);
    printer.setTabPositions(columns);
}

void rasterImage(R printer, P p)
{
    const std::uint8_t mode = p[0];
    printer.rasterImage((mode & 1) ? 2 : 1, (mode & 2) ? 2 : 1, p.word(1), p.word(3), p.bytes.subspan(5));
}

void bitImage(R printer, P p)
{
    // 8-dot modes print 60 dpi down, so each dot is three rows; single
    // density prints 90 dpi across, two columns a dot.
    const bool tall = p[0] >= 32;
    printer.bitImage((p[0] & 1) ? 1 : 2, tall ? 1 : 3, tall ? 24 : 8, p.bytes.subspan(3));
}

void hriPosition(R printer, P p)
{
    printer.setHriPosition(HriPosition(p[0] >= '0' ? p[0] - '0' : p[0]));
}

void barcode(R printer, P p)
{
    const std::uint8_t m = p[0];
    const bool lengthForm = m >= cmd::kBarcodeLengthForm;
    const auto data = lengthForm ? p.bytes.subspan(2) : p.bytes.subspan(1, p.bytes.size() - 2);
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    const std::uint8_t symbology = lengthForm ? std::uint8_t(m - cmd::kBarcodeLengthForm) : m;
    static constexpr std::array<std::pair<std::uint8_t, Symbology>, 8> kSymbologies{{
        {cmd::kUpcA, Symbology::UpcA}, {cmd::kUpcE, Symbology::UpcE}, {cmd::kEan13, Symbology::Ean13},
        {cmd::kEan8, Symbology::Ean8}, {cmd::kCode39, Symbology::Code39}, {cmd::kItf, Symbology::Itf},
        {cmd::kCodabar, Symbology::Codabar}, {cmd::kCode93 - cmd::kBarcodeLengthForm, Symbology::Code93},
    }};
    for (const auto& [number, drawn] : kSymbologies)
        if (symbology == number && (number <= cmd::kCodabar || lengthForm)) {
            printer.barcode(drawn, text);
            return;
        }
    if (lengthForm && m == cmd::kCode128)
        printer.barcode(Symbology::Code128, text);
    else
        printer.note(hexBytes(p.command.first(3)) + ": this symbology is not drawn");
}

void cut(R printer, P p)
{
    printer.cut(p.bytes.size() > 1 ? printer.dotsDown(p[1]) : 0);
}

void pulse(R printer, P p)
{
    // Pin 2 is m = 0 or '0', pin 5 m = 1 or '1'; times in 2 ms steps, and an
    // off time shorter than the on time is taken as the on time.
    const int pin = on(p[0]) ? 5 : 2;
    printer.drawerPulse(pin, p[1] * 2, std::max(p[1], p[2]) * 2);
}

constexpr auto kNoted = nullptr;

void realTimeStatus(R printer, P p)
{
    printer.note(hexBytes(p.command) + ": real-time status request (DLE EOT), answered by the printer, nothing printed");
}

void realTimeRequest(R printer, P p)
{
    printer.note(hexBytes(p.command) + ": real-time request (DLE ENQ), nothing printed");
}

void realTimeCommand(R printer, P p)
{
    printer.note(hexBytes(p.command) + ": real-time command (DLE DC4), nothing printed");
}

void unknownExtended(R printer, P p)
{
    const std::uint8_t prefix = p.command[0], letter = p[0];
    const std::string_view name = prefix == 0x1B ? "ESC" : prefix == 0x1C ? "FS" : "GS";
    const std::string shown = letter > ' ' && letter < 0x7F ? std::string(1, char(letter)) : hexBytes(p.bytes.first(1));
    printer.note(hexBytes(p.command) + ": unknown function " + std::string(name) + " ( " + shown +
                 ", read past by its length");
}

const std::array kCommands = std::to_array<CommandRow>({
    // One-byte controls. CR only returns the carriage (no automatic line
    // feed on network printers); FF and CAN act in page mode only.
    {cmd::kLineFeed, "line feed", 0, nullptr, [](R r, P) { r.lineFeed(); }},
    {cmd::kCarriageReturn, "carriage return", 0, nullptr, nothingOnPaper},
    {cmd::kHorizontalTab, "horizontal tab", 0, nullptr, [](R r, P) { r.horizontalTab(); }},
    {cmd::kNull, "NUL", 0, nullptr, nothingOnPaper},
    {cmd::kFormFeed, "form feed", 0, nullptr, nothingOnPaper},
    {cmd::kCancel, "cancel page data", 0, nullptr, nothingOnPaper},
    // Print modes and layout.
    {cmd::kInitialize, "initialize", 0, nullptr, [](R r, P) { r.initialize(); }},
    {cmd::kPrintMode, "print mode", 1, nullptr, [](R r, P p) { r.setPrintMode(p[0]); }},
    {cmd::kEmphasized, "emphasis", 1, nullptr, [](R r, P p) { r.setEmphasized(on(p[0])); }},
    {cmd::kDoubleStrike, "double-strike", 1, nullptr, [](R r, P p) { r.setEmphasized(on(p[0])); }},
    {cmd::kUnderline, "underline", 1, nullptr, underline, zeroToTwoRange},
    {cmd::kReverse, "white/black reverse", 1, nullptr, [](R r, P p) { r.setReverse(on(p[0])); }},
    {cmd::kUpsideDown, "upside-down", 1, nullptr, [](R r, P p) { r.setUpsideDown(on(p[0])); }},
    {cmd::kRotate90, "90-degree rotation", 1, nullptr, rotation, zeroToTwoRange},
    {cmd::kFont, "character font", 1, nullptr, font, zeroToTwoRange},
    {cmd::kCharacterSize, "character size", 1, nullptr,
     [](R r, P p) { r.setCharacterSize((p[0] >> 4) + 1, (p[0] & 0x0F) + 1); }, characterSizeRange},
    {cmd::kCharacterSpacing, "character spacing", 1, nullptr, [](R r, P p) { r.setCharacterSpacing(r.dotsAcross(p[0])); }},
    {cmd::kJustification, "justification", 1, nullptr, justification, zeroToTwoRange},
    {cmd::kDefaultLineSpacing, "default line spacing", 0, nullptr, [](R r, P) { r.setDefaultLineSpacing(); }},
    {cmd::kLineSpacing, "line spacing", 1, nullptr, [](R r, P p) { r.setLineSpacing(r.dotsDown(p[0])); }},
    {cmd::kMotionUnits, "motion units", 2, nullptr, [](R r, P p) { r.setMotionUnits(p[0], p[1]); }},
    {cmd::kFeedLines, "print and feed lines", 1, nullptr, [](R r, P p) { r.printAndFeedLines(p[0]); }},
    {cmd::kFeedDots, "print and feed", 1, nullptr, [](R r, P p) { r.printAndFeed(r.dotsDown(p[0])); }},
    {cmd::kLeftMargin, "left margin", 2, nullptr, [](R r, P p) { r.setLeftMargin(r.dotsAcross(int(p.word(0)))); }},
    {cmd::kPrintAreaWidth, "print area width", 2, nullptr,
     [](R r, P p) { r.setPrintAreaWidth(r.dotsAcross(int(p.word(0)))); }},
    {cmd::kAbsolutePosition, "absolute position", 2, nullptr,
     [](R r, P p) { r.setAbsolutePosition(r.dotsAcross(int(p.word(0)))); }},
    {cmd::kRelativePosition, "relative position", 2, nullptr,
     [](R r, P p) { r.moveBy(r.dotsAcross(std::int16_t(p.word(0)))); }},
    {cmd::kStartOfLine, "print position to the start of the line", 1, nullptr, nothingOnPaper},
    {cmd::kTabPositions, "tab positions", 0, tabLength, tabPositions},
    {cmd::kCodeTable, "character code table", 1, nullptr, codeTable},
    {cmd::kInternationalSet, "international character set", 1, nullptr, internationalSet, internationalSetRange},
    {cmd::kPrintColour, "print colour", 1, nullptr, nothingOnPaper},
    // Italic in other printer families; this one has no such command and
    // reads it as a pair, so the byte after it is data again.
    {cmd::kItalic, "italic (a command of other printer families)", 0, nullptr, kNoted},
    // Pictures.
    {cmd::kRasterImage, "raster image", 0, rasterLength, rasterImage, rasterRange},
    {cmd::kBitImage, "bit image", 0, bitImageLength, bitImage, bitImageRange},
    {cmd::kGraphics, "graphics", 0, extendedLength, graphicsFunction},
    {cmd::kGraphicsLong, "graphics", 0, longExtendedLength, longGraphicsFunction},
    {cmd::kPrintNvImage, "print NV bit image", 2, nullptr, kNoted},
    {cmd::kDefineNvImage, "define NV bit images", 0, nvImagesLength, nothingOnPaper},
    {cmd::kDefineDownloadedImage, "define downloaded bit image", 0, downloadedImageLength, nothingOnPaper},
    {cmd::kPrintDownloadedImage, "print downloaded bit image", 1, nullptr, kNoted},
    {cmd::kVariableBitImage, "variable vertical size bit image", 0, variableImageLength, kNoted},
    {cmd::kDefineBmpGraphics, "define BMP graphics", 0, bmpGraphicsLength, nothingOnPaper},
    // Barcodes and symbols.
    {cmd::kBarcodeHeight, "barcode height", 1, nullptr, [](R r, P p) { r.setBarcodeHeight(p[0]); }, barcodeHeightRange},
    {cmd::kBarcodeWidth, "barcode module width", 1, nullptr, [](R r, P p) { r.setBarcodeModule(p[0]); },
     barcodeWidthRange},
    {cmd::kHriPosition, "HRI position", 1, nullptr, hriPosition, hriPositionRange},
    {cmd::kHriFont, "HRI font", 1, nullptr, hriFont, zeroToTwoRange},
    {cmd::kBarcode, "barcode", 0, barcodeLength, barcode, barcodeRange},
    {cmd::kSymbol, "2D symbol", 0, extendedLength, symbolFunction},
    // Paper handling.
    {cmd::kCutPartial, "partial cut", 0, nullptr, [](R r, P) { r.cut(0); }},
    {cmd::kCutPartialOnePoint, "partial cut", 0, nullptr, [](R r, P) { r.cut(0); }},
    {cmd::kCut, "cut", 0, cutLength, cut, cutRange},
    {cmd::kPulse, "drawer pulse", 3, nullptr, pulse, pulseRange},
    {cmd::kReverseFeedDots, "print and reverse feed", 1, nullptr, kNoted},
    {cmd::kReverseFeedLines, "print and reverse feed lines", 1, nullptr, kNoted},
    // Real-time commands: the printer acts on them as they arrive.
    {cmd::kRealTimeStatus, "real-time status", 0, realTimeStatusLength, realTimeStatus},
    {cmd::kRealTimeRequest, "real-time request", 1, nullptr, realTimeRequest},
    {cmd::kRealTimeCommand, "real-time command", 0, realTimeCommandLength, realTimeCommand},
    // Requests and settings that put nothing on paper.
    {cmd::kPrinterId, "printer ID", 1, nullptr, nothingOnPaper},
    {cmd::kStatusRequest, "status", 1, nullptr, nothingOnPaper},
    {cmd::kStatusBack, "automatic status back", 1, nullptr, nothingOnPaper},
    {cmd::kInkStatusBack, "automatic ink status back", 1, nullptr, nothingOnPaper},
    {cmd::kPaperSensors, "paper sensors for the end signal", 1, nullptr, nothingOnPaper},
    {cmd::kStopSensors, "paper sensors to stop printing", 1, nullptr, nothingOnPaper},
    {cmd::kPanelButtons, "panel buttons", 1, nullptr, nothingOnPaper},
    {cmd::kPaperTypePrint, "paper type", 1, nullptr, nothingOnPaper},
    {cmd::kPaperTypeSettings, "paper type for settings", 1, nullptr, nothingOnPaper},
    {cmd::kPeripheral, "peripheral device", 1, nullptr, nothingOnPaper},
    {cmd::kPeripheralStatus, "peripheral status", 1, nullptr, nothingOnPaper},
    {cmd::kPaperStatus, "paper sensor status", 0, nullptr, nothingOnPaper},
    {cmd::kUnidirectional, "unidirectional printing", 1, nullptr, nothingOnPaper},
    {cmd::kSmoothing, "smoothing", 1, nullptr, nothingOnPaper},
    {cmd::kHeadControl, "head control", 1, nullptr, nothingOnPaper},
    {cmd::kOnlineRecoveryWait, "online recovery wait", 2, nullptr, nothingOnPaper},
    {cmd::kInitMaintenanceCounter, "initialize maintenance counter", 3, nullptr, nothingOnPaper},
    {cmd::kMaintenanceCounter, "maintenance counter", 3, nullptr, nothingOnPaper},
    {cmd::kUserCharacters, "user-defined characters", 1, nullptr, kNoted},
    {cmd::kDefineCharacters, "define user-defined characters", 0, userCharactersLength, nothingOnPaper},
    {cmd::kCancelCharacter, "cancel user-defined character", 1, nullptr, nothingOnPaper},
    // Kanji, on the printers that have it.
    {cmd::kKanjiOn, "Kanji mode", 0, nullptr, nothingOnPaper},
    {cmd::kKanjiOff, "Kanji mode off", 0, nullptr, nothingOnPaper},
    {cmd::kKanjiPrintMode, "Kanji print mode", 1, nullptr, nothingOnPaper},
    {cmd::kKanjiUnderline, "Kanji underline", 1, nullptr, nothingOnPaper},
    {cmd::kDefineKanji, "define user-defined Kanji", 74, nullptr, nothingOnPaper},
    {cmd::kCancelKanji, "cancel user-defined Kanji", 2, nullptr, nothingOnPaper},
    {cmd::kKanjiCodeSystem, "Kanji code system", 1, nullptr, nothingOnPaper},
    {cmd::kKanjiSpacing, "Kanji spacing", 2, nullptr, nothingOnPaper},
    {cmd::kKanjiQuadruple, "Kanji quadruple size", 1, nullptr, nothingOnPaper},
    // Page mode, macros, counters and the printer's own memory: known, so
    // rendering goes on, but not drawn.
    {cmd::kPageMode, "page mode", 0, nullptr, kNoted},
    {cmd::kStandardMode, "standard mode", 0, nullptr, nothingOnPaper},
    {cmd::kPageModePrint, "print the page", 0, nullptr, kNoted},
    {cmd::kPageDirection, "page direction", 1, nullptr, nothingOnPaper},
    {cmd::kPageArea, "page area", 8, nullptr, nothingOnPaper},
    {cmd::kPageVerticalAbsolute, "page vertical position", 2, nullptr, nothingOnPaper},
    {cmd::kPageVerticalRelative, "page relative vertical position", 2, nullptr, nothingOnPaper},
    {cmd::kMacro, "macro definition", 0, nullptr, kNoted},
    {cmd::kRunMacro, "run macro", 3, nullptr, kNoted},
    {cmd::kCounterMode, "counter print mode", 2, nullptr, nothingOnPaper},
    {cmd::kCounterModeA, "counter mode", 6, nullptr, nothingOnPaper},
    {cmd::kCounter, "counter", 2, nullptr, nothingOnPaper},
    {cmd::kCounterModeB, "counter mode", 0, counterModeLength, nothingOnPaper},
    {cmd::kPrintCounter, "print counter", 0, nullptr, kNoted},
    {cmd::kWriteNvMemory, "write NV user memory", 0, nvMemoryLength, nothingOnPaper},
    {cmd::kReadNvMemory, "read NV user memory", 7, nullptr, nothingOnPaper},
    // The other extended functions.
    {cmd::kBeeper, "beeper", 0, extendedLength, kNoted},
    {cmd::kBatchPrint, "batch print", 0, extendedLength, nothingOnPaper},
    {cmd::kTestPrint, "test print", 0, extendedLength, kNoted},
    {cmd::kEditNvMemory, "NV user memory", 0, extendedLength, nothingOnPaper},
    {cmd::kRealTimeEnable, "real-time commands on or off", 0, extendedLength, nothingOnPaper},
    {cmd::kUserSetup, "user setup", 0, extendedLength, nothingOnPaper},
    {cmd::kResponseRequest, "response request", 0, extendedLength, nothingOnPaper},
    {cmd::kPrintControl, "print control", 0, extendedLength, nothingOnPaper},
    {cmd::kCustomize, "customize settings", 0, extendedLength, nothingOnPaper},
    {cmd::kCharacterStyle, "character style", 0, extendedLength, nothingOnPaper},
    {cmd::kPageModeControl, "page mode control", 0, extendedLength, nothingOnPaper},
    {cmd::kLinesAndShapes, "lines and shapes", 0, extendedLength, kNoted},
    {cmd::kOnlineRecovery, "online recovery", 0, extendedLength, nothingOnPaper},
    {cmd::kKanjiFunction, "Kanji function", 0, extendedLength, nothingOnPaper},
    {cmd::kCharacterFunction, "character function", 0, extendedLength, nothingOnPaper},
    {cmd::kReceiptEnhancement, "receipt enhancement", 0, extendedLength, nothingOnPaper},
    {cmd::kPaperLayout, "paper layout", 0, extendedLength, nothingOnPaper},
    {cmd::kAutoStatusBack, "automatic status back", 0, extendedLength, nothingOnPaper},
    // Last, so that every letter above is found first: the extended
    // functions of other letters (newer printers, other makers) all carry
    // their length, so a job goes on past them.
    {cmd::kEscExtended, "extended function", 0, unknownExtendedLength, unknownExtended},
    {cmd::kGsExtended, "extended function", 0, unknownExtendedLength, unknownExtended},
    {cmd::kFsExtended, "extended function", 0, unknownExtendedLength, unknownExtended},
});

bool startsWith(std::span<const std::uint8_t> job, std::string_view bytes)
{
    return job.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), job.begin(),
                                                     [](char a, std::uint8_t b) { return std::uint8_t(a) == b; });
}

} // namespace

const CommandRow* findCommand(std::span<const std::uint8_t> job)
{
    for (const auto& row : kCommands)
        if (startsWith(job, row.bytes))
            return &row;
    return nullptr;
}

bool startsSomeCommand(std::span<const std::uint8_t> job)
{
    return std::any_of(kCommands.begin(), kCommands.end(), [&](const CommandRow& row) {
        return job.size() < row.bytes.size() && startsWith(std::span(job), row.bytes.substr(0, job.size()));
    });
}

std::string hexBytes(std::span<const std::uint8_t> bytes)
{
    constexpr std::size_t kShown = 12;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < std::min(bytes.size(), kShown); ++i) {
        if (i != 0)
            text += ' ';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    if (bytes.size() > kShown)
        text += " ...";
    return text;
}

} // namespace receiptnet::render
