#include "render/command_table.h"

#include "printing/escpos_commands.h"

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
    switch (rest[0]) {
    case 0: case 1: return 3 + columns;
    case 32: case 33: return 3 + 3 * columns;
    default: return std::nullopt;
    }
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
    switch (rest[0]) {
    case 0: case 1: case 48: case 49: return 1;
    case 65: case 66: case 97: case 98: case 103: case 104: return 2;
    default: return std::nullopt;
    }
}

// GS ( fn pL pH and FS ( fn pL pH: fn, the 16-bit length, then that many bytes.
std::optional<std::size_t> extendedLength(std::span<const std::uint8_t> rest)
{
    if (rest.size() < 3)
        return kCutShort;
    return 3 + (rest[1] | std::size_t(rest[2]) << 8);
}

// DLE DC4 fn: pulse (1) and power-off (2) take two more bytes.
std::optional<std::size_t> realTimeCommandLength(std::span<const std::uint8_t> rest)
{
    if (rest.empty())
        return kCutShort;
    return (rest[0] == 1 || rest[0] == 2) ? std::optional<std::size_t>(3) : std::nullopt;
}

// --- What the printer does ----------------------------------------------------

void notDrawn(R printer, P p)
{
    printer.note(hexBytes(p.command) + ": not drawn");
}

// Mode parameters read bit 0 or the ASCII digit; both forms are in use.
bool on(std::uint8_t n)
{
    return n & 1;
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

void font(R printer, P p)
{
    printer.setFont((p[0] == 1 || p[0] == '1') ? Font::B : Font::A);
}

void codeTable(R printer, P p)
{
    if (p[0] == cmd::kCodeTablePc437)
        printer.setCodeTable(CodeTable::Pc437);
    else if (p[0] == cmd::kCodeTableWindows1252)
        printer.setCodeTable(CodeTable::Windows1252);
    else
        printer.note(hexBytes(p.command) + ": code table " + std::to_string(p[0]) + " is not drawn; the table stays");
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
    if (mode > 3 && (mode < '0' || mode > '3')) {
        printer.note(hexBytes(p.command.first(4)) + ": raster mode unknown, picture not drawn");
        return;
    }
    printer.rasterImage((mode & 1) ? 2 : 1, (mode & 2) ? 2 : 1, p.word(1), p.word(3), p.bytes.subspan(5));
}

void bitImage(R printer, P p)
{
    // 8-dot modes print 60 dpi down, so each dot is three rows; single
    // density prints 90 dpi across, two columns a dot.
    const bool tall = p[0] >= 32;
    printer.bitImage((p[0] & 1) ? 1 : 2, tall ? 1 : 3, tall ? 24 : 8, p.bytes.subspan(3));
}

void barcodeHeight(R printer, P p)
{
    if (p[0] > 0)
        printer.setBarcodeHeight(p[0]);
}

void barcodeWidth(R printer, P p)
{
    if (p[0] >= 2 && p[0] <= 6)
        printer.setBarcodeModule(p[0]);
}

void hriPosition(R printer, P p)
{
    const int position = p[0] >= '0' ? p[0] - '0' : p[0];
    if (position >= 0 && position <= 3)
        printer.setHriPosition(HriPosition(position));
}

void barcode(R printer, P p)
{
    const std::uint8_t m = p[0];
    const bool lengthForm = m >= cmd::kBarcodeLengthForm;
    const auto data = lengthForm ? p.bytes.subspan(2) : p.bytes.subspan(1, p.bytes.size() - 2);
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    const std::uint8_t symbology = lengthForm ? std::uint8_t(m - cmd::kBarcodeLengthForm) : m;
    switch (symbology) {
    case cmd::kUpcA: printer.barcode(Symbology::UpcA, text); return;
    case cmd::kEan13: printer.barcode(Symbology::Ean13, text); return;
    case cmd::kCode39: printer.barcode(Symbology::Code39, text); return;
    case cmd::kItf: printer.barcode(Symbology::Itf, text); return;
    default: break;
    }
    if (lengthForm && m == cmd::kCode128)
        printer.barcode(Symbology::Code128, text);
    else
        printer.note(hexBytes(p.command.first(3)) + ": this symbology is not drawn");
}

void cut(R printer, P p)
{
    printer.cut(p.bytes.size() > 1 ? p[1] : 0);
}

void pulse(R printer, P p)
{
    // Pin 2 is m = 0 or '0', pin 5 m = 1 or '1'; times in 2 ms steps, and an
    // off time shorter than the on time is taken as the on time.
    const int pin = on(p[0]) ? 5 : 2;
    printer.drawerPulse(pin, p[1] * 2, std::max(p[1], p[2]) * 2);
}

constexpr auto kIgnored = nullptr;

const std::array kCommands = std::to_array<CommandRow>({
    // One-byte controls. CR only returns the carriage (no automatic line
    // feed on network printers); FF and CAN act in page mode only.
    {cmd::kLineFeed, 0, nullptr, [](R r, P) { r.lineFeed(); }},
    {cmd::kCarriageReturn, 0, nullptr, kIgnored},
    {cmd::kHorizontalTab, 0, nullptr, [](R r, P) { r.horizontalTab(); }},
    {cmd::kNull, 0, nullptr, kIgnored},
    {cmd::kFormFeed, 0, nullptr, kIgnored},
    {cmd::kCancel, 0, nullptr, kIgnored},
    // Print modes and layout.
    {cmd::kInitialize, 0, nullptr, [](R r, P) { r.initialize(); }},
    {cmd::kPrintMode, 1, nullptr, [](R r, P p) { r.setPrintMode(p[0]); }},
    {cmd::kEmphasized, 1, nullptr, [](R r, P p) { r.setEmphasized(on(p[0])); }},
    {cmd::kDoubleStrike, 1, nullptr, [](R r, P p) { r.setEmphasized(on(p[0])); }},
    {cmd::kUnderline, 1, nullptr, underline},
    {cmd::kReverse, 1, nullptr, [](R r, P p) { r.setReverse(on(p[0])); }},
    {cmd::kFont, 1, nullptr, font},
    {cmd::kCharacterSize, 1, nullptr, [](R r, P p) { r.setCharacterSize((p[0] >> 4) + 1, (p[0] & 0x0F) + 1); }},
    {cmd::kCharacterSpacing, 1, nullptr, [](R r, P p) { r.setCharacterSpacing(p[0]); }},
    {cmd::kJustification, 1, nullptr, justification},
    {cmd::kDefaultLineSpacing, 0, nullptr, [](R r, P) { r.setDefaultLineSpacing(); }},
    {cmd::kLineSpacing, 1, nullptr, [](R r, P p) { r.setLineSpacing(p[0]); }},
    {cmd::kFeedLines, 1, nullptr, [](R r, P p) { r.printAndFeedLines(p[0]); }},
    {cmd::kFeedDots, 1, nullptr, [](R r, P p) { r.printAndFeed(p[0]); }},
    {cmd::kLeftMargin, 2, nullptr, [](R r, P p) { r.setLeftMargin(int(p.word(0))); }},
    {cmd::kPrintAreaWidth, 2, nullptr, [](R r, P p) { r.setPrintAreaWidth(int(p.word(0))); }},
    {cmd::kAbsolutePosition, 2, nullptr, [](R r, P p) { r.setAbsolutePosition(int(p.word(0))); }},
    {cmd::kTabPositions, 0, tabLength, tabPositions},
    {cmd::kCodeTable, 1, nullptr, codeTable},
    {cmd::kInternationalSet, 1, nullptr, internationalSet},
    // Pictures.
    {cmd::kRasterImage, 0, rasterLength, rasterImage},
    {cmd::kBitImage, 0, bitImageLength, bitImage},
    // Barcodes.
    {cmd::kBarcodeHeight, 1, nullptr, barcodeHeight},
    {cmd::kBarcodeWidth, 1, nullptr, barcodeWidth},
    {cmd::kHriPosition, 1, nullptr, hriPosition},
    {cmd::kHriFont, 1, nullptr, [](R r, P p) { r.setHriFont(on(p[0]) ? Font::B : Font::A); }},
    {cmd::kBarcode, 0, barcodeLength, barcode},
    // Paper handling.
    {cmd::kCutPartial, 0, nullptr, [](R r, P) { r.cut(0); }},
    {cmd::kCutPartialOnePoint, 0, nullptr, [](R r, P) { r.cut(0); }},
    {cmd::kCut, 0, cutLength, cut},
    {cmd::kPulse, 3, nullptr, pulse},
    // Requests and settings that put nothing on paper.
    {cmd::kRealTimeStatus, 1, nullptr, kIgnored},
    {cmd::kRealTimeRequest, 1, nullptr, kIgnored},
    {cmd::kRealTimeCommand, 0, realTimeCommandLength, kIgnored},
    {cmd::kPrinterId, 1, nullptr, kIgnored},
    {cmd::kStatusRequest, 1, nullptr, kIgnored},
    {cmd::kStatusBack, 1, nullptr, kIgnored},
    {cmd::kPaperSensors, 1, nullptr, kIgnored},
    {cmd::kStopSensors, 1, nullptr, kIgnored},
    {cmd::kPanelButtons, 1, nullptr, kIgnored},
    {cmd::kUnidirectional, 1, nullptr, kIgnored},
    {cmd::kSmoothing, 1, nullptr, kIgnored},
    {cmd::kKanjiOn, 0, nullptr, kIgnored},
    {cmd::kKanjiOff, 0, nullptr, kIgnored},
    // Known, so rendering goes on, but not drawn.
    {cmd::kUpsideDown, 1, nullptr, notDrawn},
    {cmd::kRotate90, 1, nullptr, notDrawn},
    {cmd::kMotionUnits, 2, nullptr, notDrawn},
    {cmd::kPageMode, 0, nullptr, notDrawn},
    {cmd::kStandardMode, 0, nullptr, kIgnored},
    {cmd::kPageDirection, 1, nullptr, notDrawn},
    {cmd::kPageArea, 8, nullptr, notDrawn},
    {cmd::kPrintNvImage, 2, nullptr, notDrawn},
    {cmd::kExtendedFunction, 0, extendedLength, notDrawn},
    {cmd::kExtendedFunctionFs, 0, extendedLength, notDrawn},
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
