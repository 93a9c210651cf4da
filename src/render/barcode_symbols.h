// SPDX-License-Identifier: Apache-2.0
#pragma once

// Symbols as zint encodes them, shaped the way this printer family draws
// them: 1D symbols as bar and space widths in dots, 2D symbols as a grid of
// modules that the printer scales.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace receiptnet::render {

/// The 1D symbologies of GS k that the renderer draws.
enum class Symbology : std::uint8_t { UpcA, UpcE, Ean13, Ean8, Code39, Itf, Codabar, Code93, Code128 };

/// A barcode ready to draw: the widths in dots of its bars and the spaces
/// between them, alternating and starting with a bar, and its human-readable
/// characters.
struct BarcodeSymbol {
    std::vector<int> widths;
    std::string text;

    int width() const;
};

/// Encodes GS k data as a printer of this family reads it: CODE39 without
/// its start and stop characters (taken off when given), EAN-13, UPC-A,
/// EAN-8 and UPC-E with the check digit the printer computes, ITF dropping an
/// odd last digit, CODE128 as "{A"/"{B"/"{C" code sets and "{"-escapes, the
/// code C bytes being the values 0..99. `module` is the narrow bar's width
/// in dots (GS w); wide bars are 2.5 narrow ones, as the printer draws them.
/// Returns why not when the data does not fit the symbology.
std::variant<BarcodeSymbol, std::string> encodeBarcode(Symbology symbology, std::string_view data, int module);

/// A 2D symbol as modules: `rows` rows of `columns`, dark or light.
struct SymbolMatrix {
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> dark; ///< one byte (0 or 1) per module, rows from the top

    bool at(int x, int y) const { return dark[std::size_t(y) * std::size_t(columns) + std::size_t(x)] != 0; }
};

/// The largest QR code: version 40, 177 modules square.
inline constexpr int kQrMaxVersion = 40;

/// QR Code model 2 at error correction level 0..3 (L, M, Q, H), the
/// smallest version that holds the data but no larger than `maxVersion`
/// (1..40), which is how many modules the print area can take.
std::variant<SymbolMatrix, std::string> encodeQrCode(std::string_view data, int errorCorrection, int maxVersion);

struct Pdf417Options {
    int columns = 0;          ///< data columns 1..30, 0 to let the data decide
    int rows = 0;             ///< rows 3..90, 0 to let the data decide
    int errorCorrection = -1; ///< level 0..8, or -1 for the level the data size calls for
    bool truncated = false;   ///< the right-hand row indicators and stop pattern left out
};

/// PDF417 as the options ask; the string alternative says why the data
/// cannot be encoded so (zint's reason), for the renderer's note.
std::variant<SymbolMatrix, std::string> encodePdf417(std::string_view data, const Pdf417Options& options);

} // namespace receiptnet::render
