#pragma once

// Every ESC/POS byte sequence the print jobs are made of, named once. The
// jobs are these pieces appended to each other and to the user's data;
// nothing else ever goes to a printer's raw port.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace receiptnet::printing::escpos {

using namespace std::string_view_literals;

// GS v 0 m, print raster bit image, with m = 0 (no doubling of width or
// height). Four parameter bytes follow, xL xH yL yH: the bytes per row and
// the number of rows, each low byte first.
inline constexpr std::string_view kRasterImage = "\x1D\x76\x30\x00"sv;
inline constexpr std::size_t kRasterParameterSize = 4;
inline constexpr std::size_t kRasterHeaderSize = kRasterImage.size() + kRasterParameterSize;

// ESC i, partial cut: the paper stays attached at one point so the receipt
// does not drop. The NUL after it is part of the job; printers skip it.
inline constexpr std::string_view kPartialCut = "\x1B\x69\x00"sv;

// ESC p m t1 t2, generate pulse: m = '0' (drawer kick-out connector pin 2),
// on for t1 = 55 x 2 ms, off for t2 = 121 x 2 ms. Drawer solenoids need about
// 100 ms to open reliably.
inline constexpr std::string_view kDrawerPulse = "\x1B\x70\x30\x37\x79"sv;

// GS h 64: barcode height of 64 dots.
inline constexpr std::string_view kBarcodeHeight64 = "\x1D\x68\x40"sv;
// GS H '2': human-readable characters printed below the bars.
inline constexpr std::string_view kBarcodeTextBelow = "\x1D\x48\x32"sv;
// GS k 4: CODE39 in the form whose data runs up to a NUL, so the data needs
// no length byte; the printer adds the start and stop characters.
inline constexpr std::string_view kCode39Start = "\x1D\x6B\x04"sv;
inline constexpr std::string_view kCode39End = "\x00"sv;

// Line break of plain text jobs: the printer prints on LF and returns the
// carriage on CR; CR LF keeps both printers and terminals happy.
inline constexpr std::string_view kLineBreak = "\r\n"sv;

// The rest of the command set that this family of printers takes, by name,
// for the receipt renderer: each is the command's fixed bytes; its parameters
// follow. The jobs above are built from these same commands (checked below).
namespace command {

// One-byte controls.
inline constexpr std::string_view kHorizontalTab = "\x09"sv;
inline constexpr std::string_view kLineFeed = "\x0A"sv;
inline constexpr std::string_view kFormFeed = "\x0C"sv;
inline constexpr std::string_view kCarriageReturn = "\x0D"sv;
inline constexpr std::string_view kNull = "\x00"sv;
inline constexpr std::string_view kCancel = "\x18"sv;

// ESC commands.
inline constexpr std::string_view kInitialize = "\x1B\x40"sv;            // ESC @
inline constexpr std::string_view kPrintMode = "\x1B\x21"sv;             // ESC ! n
inline constexpr std::string_view kCharacterSpacing = "\x1B\x20"sv;      // ESC SP n
inline constexpr std::string_view kAbsolutePosition = "\x1B\x24"sv;      // ESC $ nL nH
inline constexpr std::string_view kBitImage = "\x1B\x2A"sv;              // ESC * m nL nH d...
inline constexpr std::string_view kUnderline = "\x1B\x2D"sv;             // ESC - n
inline constexpr std::string_view kDefaultLineSpacing = "\x1B\x32"sv;    // ESC 2
inline constexpr std::string_view kLineSpacing = "\x1B\x33"sv;           // ESC 3 n
inline constexpr std::string_view kTabPositions = "\x1B\x44"sv;          // ESC D n... NUL
inline constexpr std::string_view kEmphasized = "\x1B\x45"sv;            // ESC E n
inline constexpr std::string_view kDoubleStrike = "\x1B\x47"sv;          // ESC G n
inline constexpr std::string_view kFeedDots = "\x1B\x4A"sv;              // ESC J n
inline constexpr std::string_view kPageMode = "\x1B\x4C"sv;              // ESC L
inline constexpr std::string_view kFont = "\x1B\x4D"sv;                  // ESC M n
inline constexpr std::string_view kInternationalSet = "\x1B\x52"sv;      // ESC R n
inline constexpr std::string_view kStandardMode = "\x1B\x53"sv;          // ESC S
inline constexpr std::string_view kPageDirection = "\x1B\x54"sv;         // ESC T n
inline constexpr std::string_view kUnidirectional = "\x1B\x55"sv;        // ESC U n
inline constexpr std::string_view kRotate90 = "\x1B\x56"sv;              // ESC V n
inline constexpr std::string_view kPageArea = "\x1B\x57"sv;              // ESC W xL xH yL yH dxL dxH dyL dyH
inline constexpr std::string_view kJustification = "\x1B\x61"sv;         // ESC a n
inline constexpr std::string_view kPaperSensors = "\x1B\x63\x33"sv;      // ESC c 3 n
inline constexpr std::string_view kStopSensors = "\x1B\x63\x34"sv;       // ESC c 4 n
inline constexpr std::string_view kPanelButtons = "\x1B\x63\x35"sv;      // ESC c 5 n
inline constexpr std::string_view kFeedLines = "\x1B\x64"sv;             // ESC d n
inline constexpr std::string_view kCutPartial = "\x1B\x69"sv;            // ESC i
inline constexpr std::string_view kCutPartialOnePoint = "\x1B\x6D"sv;    // ESC m
inline constexpr std::string_view kPulse = "\x1B\x70"sv;                 // ESC p m t1 t2
inline constexpr std::string_view kCodeTable = "\x1B\x74"sv;             // ESC t n
inline constexpr std::string_view kUpsideDown = "\x1B\x7B"sv;            // ESC { n

// GS commands.
inline constexpr std::string_view kCharacterSize = "\x1D\x21"sv;         // GS ! n
inline constexpr std::string_view kReverse = "\x1D\x42"sv;               // GS B n
inline constexpr std::string_view kHriPosition = "\x1D\x48"sv;           // GS H n
inline constexpr std::string_view kPrinterId = "\x1D\x49"sv;             // GS I n
inline constexpr std::string_view kLeftMargin = "\x1D\x4C"sv;            // GS L nL nH
inline constexpr std::string_view kMotionUnits = "\x1D\x50"sv;           // GS P x y
inline constexpr std::string_view kCut = "\x1D\x56"sv;                   // GS V m [n]
inline constexpr std::string_view kPrintAreaWidth = "\x1D\x57"sv;        // GS W nL nH
inline constexpr std::string_view kStatusBack = "\x1D\x61"sv;            // GS a n
inline constexpr std::string_view kSmoothing = "\x1D\x62"sv;             // GS b n
inline constexpr std::string_view kHriFont = "\x1D\x66"sv;               // GS f n
inline constexpr std::string_view kBarcodeHeight = "\x1D\x68"sv;         // GS h n
inline constexpr std::string_view kBarcode = "\x1D\x6B"sv;               // GS k m ...
inline constexpr std::string_view kStatusRequest = "\x1D\x72"sv;         // GS r n
inline constexpr std::string_view kRasterImage = "\x1D\x76\x30"sv;       // GS v 0 m xL xH yL yH d...
inline constexpr std::string_view kBarcodeWidth = "\x1D\x77"sv;          // GS w n
// GS ( fn pL pH ...: the extended functions carry their own length.
inline constexpr std::string_view kExtendedFunction = "\x1D\x28"sv;

// FS commands.
inline constexpr std::string_view kExtendedFunctionFs = "\x1C\x28"sv;    // FS ( fn pL pH ...
inline constexpr std::string_view kKanjiOn = "\x1C\x26"sv;               // FS &
inline constexpr std::string_view kKanjiOff = "\x1C\x2E"sv;              // FS .
inline constexpr std::string_view kPrintNvImage = "\x1C\x70"sv;          // FS p n m

// Real-time requests: answered at once by the printer, nothing printed.
inline constexpr std::string_view kRealTimeStatus = "\x10\x04"sv;        // DLE EOT n
inline constexpr std::string_view kRealTimeRequest = "\x10\x05"sv;       // DLE ENQ n
inline constexpr std::string_view kRealTimeCommand = "\x10\x14"sv;       // DLE DC4 fn ...

// The parameters of GS k: m below 65 takes data up to a NUL, from 65 on a
// length byte first. The values name the symbology.
inline constexpr std::uint8_t kBarcodeLengthForm = 65;
inline constexpr std::uint8_t kUpcA = 0, kUpcE = 1, kEan13 = 2, kEan8 = 3, kCode39 = 4, kItf = 5, kCodabar = 6;
inline constexpr std::uint8_t kCode93 = 72, kCode128 = 73;

// The code tables of ESC t that the renderer draws.
inline constexpr std::uint8_t kCodeTablePc437 = 0;
inline constexpr std::uint8_t kCodeTableWindows1252 = 16;

} // namespace command

static_assert(kRasterImage.starts_with(command::kRasterImage));
static_assert(kPartialCut.starts_with(command::kCutPartial));
static_assert(kDrawerPulse.starts_with(command::kPulse));
static_assert(kBarcodeHeight64.starts_with(command::kBarcodeHeight));
static_assert(kBarcodeTextBelow.starts_with(command::kHriPosition));
static_assert(kCode39Start.starts_with(command::kBarcode) && std::uint8_t(kCode39Start[2]) == command::kCode39);

} // namespace receiptnet::printing::escpos
