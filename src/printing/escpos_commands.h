// SPDX-License-Identifier: Apache-2.0
#pragma once

// Every ESC/POS byte sequence the print jobs are made of, named once. The
// jobs this program builds are these pieces appended to each other and to
// the user's data; a job file (print --file) goes to the port as it stands.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace receiptnet::printing::escpos {

using namespace std::string_view_literals;

// The command set that this family of printers takes, by name, for the jobs
// and for the receipt renderer: each is the command's fixed bytes; its
// parameters follow.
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
inline constexpr std::string_view kPrintMode = "\x1B\x21"sv;             // ESC ! n (the bits below)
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

// FS commands.
inline constexpr std::string_view kKanjiOn = "\x1C\x26"sv;               // FS &
inline constexpr std::string_view kKanjiOff = "\x1C\x2E"sv;              // FS .
inline constexpr std::string_view kPrintNvImage = "\x1C\x70"sv;          // FS p n m

// Real-time requests: answered at once by the printer, nothing printed.
inline constexpr std::string_view kRealTimeStatus = "\x10\x04"sv;        // DLE EOT n
inline constexpr std::string_view kRealTimeRequest = "\x10\x05"sv;       // DLE ENQ n
inline constexpr std::string_view kRealTimeCommand = "\x10\x14"sv;       // DLE DC4 fn ...

// The rest of the public command set, which the renderer reads past by its
// length: settings with nothing to draw, and what it notes by name.
inline constexpr std::string_view kPageModePrint = "\x1B\x0C"sv;        // ESC FF
inline constexpr std::string_view kUserCharacters = "\x1B\x25"sv;       // ESC % n
inline constexpr std::string_view kDefineCharacters = "\x1B\x26"sv;     // ESC & y c1 c2 [x d...]...
inline constexpr std::string_view kItalic = "\x1B\x34"sv;               // ESC 4 n, other printer families
inline constexpr std::string_view kPeripheral = "\x1B\x3D"sv;           // ESC = n
inline constexpr std::string_view kCancelCharacter = "\x1B\x3F"sv;      // ESC ? n
inline constexpr std::string_view kReverseFeedDots = "\x1B\x4B"sv;      // ESC K n
inline constexpr std::string_view kRelativePosition = "\x1B\x5C"sv;     // ESC \ nL nH
inline constexpr std::string_view kPaperTypePrint = "\x1B\x63\x30"sv;   // ESC c 0 n
inline constexpr std::string_view kPaperTypeSettings = "\x1B\x63\x31"sv; // ESC c 1 n
inline constexpr std::string_view kReverseFeedLines = "\x1B\x65"sv;     // ESC e n
inline constexpr std::string_view kPrintColour = "\x1B\x72"sv;          // ESC r n
inline constexpr std::string_view kPeripheralStatus = "\x1B\x75"sv;     // ESC u n
inline constexpr std::string_view kPaperStatus = "\x1B\x76"sv;          // ESC v
inline constexpr std::string_view kKanjiPrintMode = "\x1C\x21"sv;       // FS ! n
inline constexpr std::string_view kKanjiUnderline = "\x1C\x2D"sv;       // FS - n
inline constexpr std::string_view kDefineKanji = "\x1C\x32"sv;          // FS 2 c1 c2 d1...d72
inline constexpr std::string_view kCancelKanji = "\x1C\x3F"sv;          // FS ? c1 c2
inline constexpr std::string_view kKanjiCodeSystem = "\x1C\x43"sv;      // FS C n
inline constexpr std::string_view kKanjiSpacing = "\x1C\x53"sv;         // FS S n1 n2
inline constexpr std::string_view kKanjiQuadruple = "\x1C\x57"sv;       // FS W n
inline constexpr std::string_view kWriteNvMemory = "\x1C\x67\x31"sv;    // FS g 1 m a1..a4 nL nH d...
inline constexpr std::string_view kReadNvMemory = "\x1C\x67\x32"sv;     // FS g 2 m a1..a4 nL nH
inline constexpr std::string_view kDefineNvImage = "\x1C\x71"sv;        // FS q n [xL xH yL yH d...]...
inline constexpr std::string_view kPageVerticalAbsolute = "\x1D\x24"sv; // GS $ nL nH
inline constexpr std::string_view kDefineDownloadedImage = "\x1D\x2A"sv; // GS * x y d...
inline constexpr std::string_view kPrintDownloadedImage = "\x1D\x2F"sv; // GS / m
inline constexpr std::string_view kMacro = "\x1D\x3A"sv;                // GS :
inline constexpr std::string_view kDefineBmpGraphics = "\x1D\x44"sv;    // GS D m fn a kc1 kc2 b c BMP file
inline constexpr std::string_view kGraphicsLong = "\x1D\x38\x4C"sv;     // GS 8 L p1 p2 p3 p4 m fn ...
inline constexpr std::string_view kCounterMode = "\x1D\x43\x30"sv;      // GS C 0 n m
inline constexpr std::string_view kCounterModeA = "\x1D\x43\x31"sv;     // GS C 1 aL aH bL bH n r
inline constexpr std::string_view kCounter = "\x1D\x43\x32"sv;          // GS C 2 nL nH
inline constexpr std::string_view kCounterModeB = "\x1D\x43\x3B"sv;     // GS C ; sa ; sb ; sn ; sr ; sc ;
inline constexpr std::string_view kHeadControl = "\x1D\x45"sv;          // GS E n
inline constexpr std::string_view kVariableBitImage = "\x1D\x51\x30"sv; // GS Q 0 m xL xH yL yH d...
inline constexpr std::string_view kStartOfLine = "\x1D\x54"sv;          // GS T n
inline constexpr std::string_view kPageVerticalRelative = "\x1D\x5C"sv; // GS \ nL nH
inline constexpr std::string_view kRunMacro = "\x1D\x5E"sv;             // GS ^ r t m
inline constexpr std::string_view kPrintCounter = "\x1D\x63"sv;         // GS c
inline constexpr std::string_view kInitMaintenanceCounter = "\x1D\x67\x30"sv; // GS g 0 m nL nH
inline constexpr std::string_view kMaintenanceCounter = "\x1D\x67\x32"sv; // GS g 2 m nL nH
inline constexpr std::string_view kInkStatusBack = "\x1D\x6A"sv;        // GS j n
inline constexpr std::string_view kOnlineRecoveryWait = "\x1D\x7A\x30"sv; // GS z 0 t1 t2
// The extended functions: the function letter, pL pH and that many bytes.
// A letter the table does not know is still read past by pL pH.
inline constexpr std::string_view kEscExtended = "\x1B\x28"sv;       // ESC ( fn pL pH ...
inline constexpr std::string_view kGsExtended = "\x1D\x28"sv;        // GS ( fn pL pH ...
inline constexpr std::string_view kFsExtended = "\x1C\x28"sv;        // FS ( fn pL pH ...
// By their function letter:
inline constexpr std::string_view kBeeper = "\x1B\x28\x41"sv;          // ESC ( A
inline constexpr std::string_view kBatchPrint = "\x1B\x28\x59"sv;      // ESC ( Y
inline constexpr std::string_view kTestPrint = "\x1D\x28\x41"sv;       // GS ( A
inline constexpr std::string_view kEditNvMemory = "\x1D\x28\x43"sv;    // GS ( C
inline constexpr std::string_view kRealTimeEnable = "\x1D\x28\x44"sv;  // GS ( D
inline constexpr std::string_view kUserSetup = "\x1D\x28\x45"sv;       // GS ( E
inline constexpr std::string_view kResponseRequest = "\x1D\x28\x48"sv; // GS ( H
inline constexpr std::string_view kPrintControl = "\x1D\x28\x4B"sv;    // GS ( K
inline constexpr std::string_view kGraphics = "\x1D\x28\x4C"sv;        // GS ( L
inline constexpr std::string_view kCustomize = "\x1D\x28\x4D"sv;       // GS ( M
inline constexpr std::string_view kCharacterStyle = "\x1D\x28\x4E"sv;  // GS ( N
inline constexpr std::string_view kPageModeControl = "\x1D\x28\x50"sv; // GS ( P
inline constexpr std::string_view kLinesAndShapes = "\x1D\x28\x51"sv;  // GS ( Q
inline constexpr std::string_view kSymbol = "\x1D\x28\x6B"sv;          // GS ( k
inline constexpr std::string_view kOnlineRecovery = "\x1D\x28\x7A"sv;  // GS ( z
inline constexpr std::string_view kKanjiFunction = "\x1C\x28\x41"sv;   // FS ( A
inline constexpr std::string_view kCharacterFunction = "\x1C\x28\x43"sv; // FS ( C
inline constexpr std::string_view kReceiptEnhancement = "\x1C\x28\x45"sv; // FS ( E
inline constexpr std::string_view kPaperLayout = "\x1C\x28\x4C"sv;     // FS ( L
inline constexpr std::string_view kAutoStatusBack = "\x1C\x28\x65"sv;  // FS ( e

// GS ( k: the symbology (cn) and its functions (fn). Store and print take
// m = 48 first.
inline constexpr std::uint8_t kSymbolPdf417 = 48, kSymbolQr = 49, kSymbolMaxiCode = 50, kSymbolDataBar = 51,
                              kSymbolComposite = 52, kSymbolAztec = 53, kSymbolDataMatrix = 54;
inline constexpr std::uint8_t kQrModel = 65, kQrModuleSize = 67, kQrErrorCorrection = 69;
inline constexpr std::uint8_t kPdf417Columns = 65, kPdf417Rows = 66, kPdf417ModuleWidth = 67, kPdf417RowHeight = 68,
                              kPdf417ErrorCorrection = 69, kPdf417Options = 70;
inline constexpr std::uint8_t kSymbolStore = 80, kSymbolPrint = 81, kSymbolSelect = 48;
inline constexpr std::uint8_t kQrModel1 = 49, kQrModel2 = 50, kQrModelMicro = 51, kQrErrorLevelL = 48;
// GS ( L and GS 8 L: raster graphics into the print buffer, then printed.
inline constexpr std::uint8_t kGraphicsStoreRaster = 112, kGraphicsPrintBuffer = 50, kGraphicsPrintNv = 69,
                              kGraphicsPrintDownloaded = 85;

// The parameters of GS k: m below 65 takes data up to a NUL, from 65 on a
// length byte first. The values name the symbology.
inline constexpr std::uint8_t kBarcodeLengthForm = 65;
inline constexpr std::uint8_t kUpcA = 0, kUpcE = 1, kEan13 = 2, kEan8 = 3, kCode39 = 4, kItf = 5, kCodabar = 6;
inline constexpr std::uint8_t kCode93 = 72, kCode128 = 73;

// The bits of ESC ! n; the bits between them are not used.
inline constexpr std::uint8_t kPrintModeFontB = 0x01, kPrintModeEmphasized = 0x08, kPrintModeDoubleHeight = 0x10,
                              kPrintModeDoubleWidth = 0x20, kPrintModeUnderline = 0x80;

} // namespace command

// The parameters the jobs this program builds give those commands.

// GS v 0 m, print raster bit image, with m = 0 (no doubling of width or
// height). Four parameter bytes follow m, xL xH yL yH: the bytes per row and
// the number of rows, each low byte first.
inline constexpr std::string_view kRasterNormalSize = "\x00"sv;
inline constexpr std::size_t kRasterParameterSize = 4;
inline constexpr std::size_t kRasterHeaderSize =
    command::kRasterImage.size() + kRasterNormalSize.size() + kRasterParameterSize;

// ESC p m t1 t2, generate pulse: m = '0' (drawer kick-out connector pin 2),
// on for t1 = 55 x 2 ms, off for t2 = 121 x 2 ms. Drawer solenoids need about
// 100 ms to open reliably.
inline constexpr std::string_view kDrawerPulseTiming = "\x30\x37\x79"sv;

// GS h n: barcode height of 64 dots.
inline constexpr std::string_view kBarcodeHeightDots = "\x40"sv;
// GS H n: the human-readable characters printed below the bars.
inline constexpr std::string_view kHriBelow = "2"sv;

// Line break of plain text jobs: the printer prints on LF and returns the
// carriage on CR; CR LF keeps both printers and terminals happy.
inline constexpr std::string_view kLineBreak = "\r\n"sv;

} // namespace receiptnet::printing::escpos
