#pragma once

// Every ESC/POS byte sequence the print jobs are made of, named once. The
// jobs are these pieces appended to each other and to the user's data;
// nothing else ever goes to a printer's raw port.

#include <cstddef>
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

} // namespace receiptnet::printing::escpos
