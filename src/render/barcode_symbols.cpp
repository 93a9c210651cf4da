// SPDX-License-Identifier: Apache-2.0
#include "render/barcode_symbols.h"

#include <zint.h>

#include <algorithm>
#include <memory>
#include <numeric>

namespace receiptnet::render {
namespace {

using SymbolPointer = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

struct ZintOptions {
    int symbology;
    int option1 = -1;
    int option2 = 0;
    int option3 = 0;
};

// zint keeps any symbol's modules in one bit array: bit x % 8 of byte x / 8.
bool moduleSet(const zint_symbol& symbol, int row, int column)
{
    return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

std::variant<SymbolPointer, std::string> zintEncode(const ZintOptions& options, std::string_view data)
{
    SymbolPointer symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        return std::string("out of memory");
    symbol->symbology = options.symbology;
    symbol->option_1 = options.option1;
    symbol->option_2 = options.option2;
    symbol->option_3 = options.option3;
    symbol->input_mode = DATA_MODE; // the printer's bytes as they come, no character set guessed
    const int result = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    if (result >= ZINT_ERROR)
        return std::string(symbol->errtxt);
    return symbol;
}

// --- 1D ------------------------------------------------------------------------

// Wide elements of CODE39, ITF and Codabar are 2.5 narrow ones, as this
// printer family draws them (2:5, 3:8 rounded, ...); decoders want at least 2.2.
int wideWidth(int module)
{
    return (module * 5 + 1) / 2;
}

bool twoWidths(Symbology symbology)
{
    return symbology == Symbology::Code39 || symbology == Symbology::Itf || symbology == Symbology::Codabar;
}

bool allDigits(std::string_view data)
{
    return std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; });
}

constexpr std::string_view kCode39Characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// GS k data as zint takes it, or why the printer would refuse it.
std::variant<std::string, std::string> prepare(Symbology symbology, std::string_view data, ZintOptions& options)
{
    using Input = std::variant<std::string, std::string>;
    const auto refuse = [](std::string why) { return Input(std::in_place_index<1>, std::move(why)); };
    const auto take = [](std::string_view d) { return Input(std::in_place_index<0>, std::string(d)); };
    const auto digits = [&](const char* name, std::initializer_list<std::size_t> lengths, std::size_t kept) {
        if (!allDigits(data) || std::find(lengths.begin(), lengths.end(), data.size()) == lengths.end())
            return refuse(std::string(name) + " takes " + std::to_string(*lengths.begin()) + " or " +
                          std::to_string(*(lengths.end() - 1)) + " digits");
        return take(data.substr(0, kept)); // zint computes the check digit, as the printer does
    };
    switch (symbology) {
    case Symbology::UpcA:
        options.symbology = BARCODE_UPCA;
        return digits("UPC-A", {11, 12}, 11);
    case Symbology::UpcE:
        options.symbology = BARCODE_UPCE;
        if (data.size() == 6)
            return digits("UPC-E", {6, 8}, 6);
        return digits("UPC-E", {6, 7, 8}, 7);
    case Symbology::Ean13:
        options.symbology = BARCODE_EANX;
        return digits("EAN-13", {12, 13}, 12);
    case Symbology::Ean8:
        options.symbology = BARCODE_EANX;
        return digits("EAN-8", {7, 8}, 7);
    case Symbology::Code39: {
        options.symbology = BARCODE_CODE39;
        // The printer adds the start and stop characters itself, and takes
        // them from the data when they are already there.
        if (data.size() >= 2 && data.front() == '*' && data.back() == '*')
            data = data.substr(1, data.size() - 2);
        if (data.empty())
            return refuse("CODE39 needs at least one character");
        for (const char c : data)
            if (kCode39Characters.find(c) == std::string_view::npos)
                return refuse("CODE39 has no character '" + std::string(1, c) + "'");
        return take(data);
    }
    case Symbology::Itf:
        options.symbology = BARCODE_C25INTER;
        if (!allDigits(data))
            return refuse("ITF takes digits only");
        if (data.size() < 2)
            return refuse("ITF needs at least two digits");
        return take(data.substr(0, data.size() & ~std::size_t(1))); // an odd last digit is dropped
    case Symbology::Codabar:
        options.symbology = BARCODE_CODABAR;
        return take(data);
    case Symbology::Code93:
        options.symbology = BARCODE_CODE93;
        return take(data);
    case Symbology::Code128:
        break;
    }
    // CODE128: the printer is told the code sets; zint picks its own, which
    // reads back as the same characters.
    options.symbology = BARCODE_CODE128;
    if (data.size() < 2 || data[0] != '{' || (data[1] != 'A' && data[1] != 'B' && data[1] != 'C'))
        return refuse("CODE128 data must start with {A, {B or {C, the code set; this data does not");
    char set = data[1];
    std::string text;
    for (std::size_t i = 2; i < data.size(); ++i) {
        const auto byte = std::uint8_t(data[i]);
        if (byte == '{') {
            if (++i == data.size())
                return refuse("CODE128 data ends inside a {-escape");
            const char what = data[i];
            if (what == 'A' || what == 'B' || what == 'C')
                set = what;
            else if (what == '{' && set == 'B')
                text += '{';
            else if (what != 'S' || set == 'C')
                return refuse("CODE128 escape {" + std::string(1, what) + " is not drawn in code set " + set);
        } else if (set == 'C') {
            if (byte > 99)
                return refuse("CODE128 code set C takes values 0 to 99");
            text += char('0' + byte / 10);
            text += char('0' + byte % 10);
        } else if (byte < 0x80) {
            text += char(byte);
        } else {
            return refuse("CODE128 code set " + std::string(1, set) + " has no byte " + std::to_string(byte));
        }
    }
    if (text.empty())
        return refuse("CODE128 needs at least one character");
    return take(text);
}

} // namespace

int BarcodeSymbol::width() const
{
    return std::accumulate(widths.begin(), widths.end(), 0);
}

std::variant<BarcodeSymbol, std::string> encodeBarcode(Symbology symbology, std::string_view data, int module)
{
    ZintOptions options{0};
    auto input = prepare(symbology, data, options);
    if (input.index() == 1)
        return std::get<1>(std::move(input));
    auto encoded = zintEncode(options, std::get<0>(input));
    if (auto* why = std::get_if<std::string>(&encoded))
        return std::move(*why);
    const zint_symbol& symbol = *std::get<SymbolPointer>(encoded);
    // The last row holds the bars; EAN and UPC may put add-on rows above it.
    const int row = symbol.rows - 1;
    BarcodeSymbol barcode{{}, reinterpret_cast<const char*>(symbol.text)};
    bool dark = true;
    int run = 0;
    const auto endRun = [&] {
        barcode.widths.push_back(run > 1 && twoWidths(symbology) ? wideWidth(module) : run * module);
    };
    for (int x = 0; x < symbol.width; ++x) {
        if (moduleSet(symbol, row, x) == dark) {
            ++run;
            continue;
        }
        endRun();
        dark = !dark;
        run = 1;
    }
    if (run > 0)
        endRun();
    if (!barcode.widths.empty() && barcode.widths.size() % 2 == 0) // a trailing space is no part of the symbol
        barcode.widths.pop_back();
    return barcode;
}

namespace {

SymbolMatrix matrixOf(const zint_symbol& symbol)
{
    SymbolMatrix matrix{symbol.width, symbol.rows, std::vector<std::uint8_t>(std::size_t(symbol.width * symbol.rows))};
    for (int y = 0; y < symbol.rows; ++y)
        for (int x = 0; x < symbol.width; ++x)
            matrix.dark[std::size_t(y * symbol.width + x)] = moduleSet(symbol, y, x);
    return matrix;
}

std::variant<SymbolMatrix, std::string> matrixFrom(std::variant<SymbolPointer, std::string> encoded)
{
    if (auto* why = std::get_if<std::string>(&encoded))
        return std::move(*why);
    return matrixOf(*std::get<SymbolPointer>(encoded));
}

} // namespace

std::variant<SymbolMatrix, std::string> encodeQrCode(std::string_view data, int errorCorrection, int maxVersion)
{
    if (maxVersion < 1)
        return std::string("the print area is narrower than the smallest QR code");
    // A fixed version fails at once when the data does not fit it, where the
    // smallest version that holds it takes a whole encoding: a symbol that
    // could never fit the paper costs next to nothing to turn down.
    ZintOptions options{BARCODE_QRCODE, std::clamp(errorCorrection, 0, 3) + 1, std::min(maxVersion, kQrMaxVersion)};
    if (auto fits = zintEncode(options, data); fits.index() == 1)
        return "no QR code up to version " + std::to_string(options.option2) + " holds " +
               std::to_string(data.size()) + " bytes: " + std::get<std::string>(fits);
    options.option2 = 0;
    return matrixFrom(zintEncode(options, data));
}

std::variant<SymbolMatrix, std::string> encodePdf417(std::string_view data, const Pdf417Options& options)
{
    return matrixFrom(zintEncode({options.truncated ? BARCODE_PDF417COMP : BARCODE_PDF417, options.errorCorrection,
                                  options.columns, options.rows},
                                 data));
}

} // namespace receiptnet::render
