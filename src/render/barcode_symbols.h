#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace receiptnet::render {

/// The symbologies of GS k that the renderer draws.
enum class Symbology : std::uint8_t { UpcA, Ean13, Code39, Itf, Code128 };

/// A barcode ready to draw: the widths in dots of its bars and the spaces
/// between them, alternating and starting with a bar, and its human-readable
/// characters.
struct BarcodeSymbol {
    std::vector<int> widths;
    std::string text;

    int width() const;
};

/// Encodes data as a printer of this family does: CODE39 gets its start and
/// stop characters, EAN-13 and UPC-A their check digit (from the first 12 or
/// 11 digits), ITF drops an odd last digit, CODE128 reads the data as
/// "{A"/"{B"/"{C" code sets and "{"-escapes, the code C bytes being the
/// values 0..99. `module` is the narrow bar's width in dots (GS w).
/// Returns why not when the data does not fit the symbology.
std::variant<BarcodeSymbol, std::string> encodeBarcode(Symbology symbology, std::string_view data, int module);

} // namespace receiptnet::render
