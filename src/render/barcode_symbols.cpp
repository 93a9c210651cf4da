#include "render/barcode_symbols.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace receiptnet::render {
namespace {

using Result = std::variant<BarcodeSymbol, std::string>;

// Wide elements of CODE39 and ITF are 2.5 narrow ones, as this printer
// family draws them (2:5, 3:8 rounded, ...); decoders want at least 2.2.
int wideWidth(int module)
{
    return (module * 5 + 1) / 2;
}

// Appends n/w elements (alternating bar and space, starting with `bar`).
void appendNarrowWide(std::vector<int>& widths, std::string_view pattern, int module)
{
    for (const char element : pattern)
        widths.push_back(element == 'w' ? wideWidth(module) : module);
}

// Appends a module string ("1" bar, "0" space) as runs; the first run must
// continue the alternation, which holds for the symbols built here.
void appendModules(std::vector<int>& widths, std::string_view modules, int module)
{
    char previous = modules.empty() ? '1' : (widths.size() % 2 == 0 ? '0' : '1');
    for (const char m : modules) {
        if (m == previous)
            widths.back() += module;
        else
            widths.push_back(module);
        previous = m;
    }
}

constexpr std::string_view kCode39Characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
constexpr std::array<std::string_view, 44> kCode39Patterns{
    "nnnwwnwnn", "wnnwnnnnw", "nnwwnnnnw", "wnwwnnnnn", "nnnwwnnnw", "wnnwwnnnn", "nnwwwnnnn", "nnnwnnwnw",
    "wnnwnnwnn", "nnwwnnwnn", "wnnnnwnnw", "nnwnnwnnw", "wnwnnwnnn", "nnnnwwnnw", "wnnnwwnnn", "nnwnwwnnn",
    "nnnnnwwnw", "wnnnnwwnn", "nnwnnwwnn", "nnnnwwwnn", "wnnnnnnww", "nnwnnnnww", "wnwnnnnwn", "nnnnwnnww",
    "wnnnwnnwn", "nnwnwnnwn", "nnnnnnwww", "wnnnnnwwn", "nnwnnnwwn", "nnnnwnwwn", "wwnnnnnnw", "nwwnnnnnw",
    "wwwnnnnnn", "nwnnwnnnw", "wwnnwnnnn", "nwwnwnnnn", "nwnnnnwnw", "wwnnnnwnn", "nwwnnnwnn", "nwnwnwnnn",
    "nwnwnnnwn", "nwnnnwnwn", "nnnwnwnwn", "nwnnwnwnn",
};

Result code39(std::string_view data, int module)
{
    // The printer adds the start and stop characters itself, and takes
    // them from the data when they are already there.
    if (data.size() >= 2 && data.front() == '*' && data.back() == '*')
        data = data.substr(1, data.size() - 2);
    if (data.empty())
        return std::string("CODE39 needs at least one character");
    BarcodeSymbol symbol{{}, "*" + std::string(data) + "*"};
    for (std::size_t i = 0; i < symbol.text.size(); ++i) {
        const auto index = kCode39Characters.find(symbol.text[i]);
        if (index == std::string_view::npos || (symbol.text[i] == '*' && i != 0 && i + 1 != symbol.text.size()))
            return "CODE39 has no character '" + std::string(1, symbol.text[i]) + "'";
        if (i != 0)
            symbol.widths.push_back(module); // the gap between characters
        appendNarrowWide(symbol.widths, kCode39Patterns[index], module);
    }
    return symbol;
}

constexpr std::array<std::string_view, 10> kItfDigits{
    "nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn",
};

bool allDigits(std::string_view data)
{
    return std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Result itf(std::string_view data, int module)
{
    if (!allDigits(data))
        return std::string("ITF takes digits only");
    data = data.substr(0, data.size() & ~std::size_t(1)); // an odd last digit is dropped
    if (data.empty())
        return std::string("ITF needs at least two digits");
    BarcodeSymbol symbol{{}, std::string(data)};
    appendNarrowWide(symbol.widths, "nnnn", module);
    for (std::size_t i = 0; i < data.size(); i += 2) {
        const auto bars = kItfDigits[std::size_t(data[i] - '0')];
        const auto spaces = kItfDigits[std::size_t(data[i + 1] - '0')];
        for (std::size_t k = 0; k < 5; ++k) {
            appendNarrowWide(symbol.widths, bars.substr(k, 1), module);
            appendNarrowWide(symbol.widths, spaces.substr(k, 1), module);
        }
    }
    appendNarrowWide(symbol.widths, "wnn", module);
    return symbol;
}

constexpr std::array<std::string_view, 10> kEanLeftOdd{
    "0001101", "0011001", "0010011", "0111101", "0100011", "0110001", "0101111", "0111011", "0110111", "0001011",
};
// Which of the six left digits take even parity, set by the first digit.
constexpr std::array<std::string_view, 10> kEanParity{
    "LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG", "LGGLLG", "LGGGLL", "LGLGLL", "LGLGGL", "LGGLGL",
};

std::string eanModules(std::string_view digits13)
{
    std::string modules = "101";
    const auto parity = kEanParity[std::size_t(digits13[0] - '0')];
    for (std::size_t i = 1; i <= 6; ++i) {
        std::string code(kEanLeftOdd[std::size_t(digits13[i] - '0')]);
        if (parity[i - 1] == 'G') { // even parity: the right-hand code mirrored
            for (char& c : code)
                c = c == '1' ? '0' : '1';
            std::reverse(code.begin(), code.end());
        }
        modules += code;
    }
    modules += "01010";
    for (std::size_t i = 7; i <= 12; ++i) {
        std::string code(kEanLeftOdd[std::size_t(digits13[i] - '0')]);
        for (char& c : code)
            c = c == '1' ? '0' : '1';
        modules += code;
    }
    return modules + "101";
}

Result ean13(std::string_view data, int module, std::size_t digits, const char* name)
{
    if (!allDigits(data) || (data.size() != digits && data.size() != digits + 1))
        return std::string(name) + " takes " + std::to_string(digits) + " or " + std::to_string(digits + 1) + " digits";
    // UPC-A is EAN-13 with a leading 0; the check digit weighs 1, 3, 1, ...
    std::string full = std::string(13 - 1 - digits, '0') + std::string(data.substr(0, digits));
    int sum = 0;
    for (std::size_t i = 0; i < 12; ++i)
        sum += (full[i] - '0') * (i % 2 == 0 ? 1 : 3);
    full += char('0' + (10 - sum % 10) % 10);
    BarcodeSymbol symbol{{}, full.substr(13 - 1 - digits)};
    appendModules(symbol.widths, eanModules(full), module);
    return symbol;
}

constexpr std::array<std::string_view, 107> kCode128Patterns{
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};
enum Code128Value : int { kCodeC = 99, kCodeB = 100, kCodeA = 101, kFnc1 = 102, kStartA = 103, kShift = 98 };
constexpr int kFnc2 = 97, kFnc3 = 96, kStop = 106;

Result code128(std::string_view data, int module)
{
    if (data.size() < 2 || data[0] != '{' || (data[1] != 'A' && data[1] != 'B' && data[1] != 'C'))
        return std::string("CODE128 data starts with {A, {B or {C");
    char set = data[1];
    std::vector<int> values{kStartA + (set - 'A')};
    std::string text;
    for (std::size_t i = 2; i < data.size(); ++i) {
        const auto byte = std::uint8_t(data[i]);
        if (byte == '{') {
            if (++i == data.size())
                return std::string("CODE128 data ends inside a {-escape");
            const char what = data[i];
            if (what == 'A' || what == 'B' || what == 'C') {
                if (what != set)
                    values.push_back(what == 'A' ? kCodeA : what == 'B' ? kCodeB : kCodeC);
                set = what;
            } else if (what == 'S' && set != 'C') {
                values.push_back(kShift);
            } else if (what == '1') {
                values.push_back(kFnc1);
            } else if ((what == '2' || what == '3') && set != 'C') {
                values.push_back(what == '2' ? kFnc2 : kFnc3);
            } else if (what == '4' && set != 'C') {
                values.push_back(set == 'A' ? kCodeA : kCodeB);
            } else if (what == '{' && set == 'B') {
                values.push_back('{' - 32);
                text += '{';
            } else {
                return "CODE128 has no escape {" + std::string(1, what) + " in code set " + set;
            }
        } else if (set == 'C') {
            if (byte > 99)
                return std::string("CODE128 code set C takes values 0 to 99");
            values.push_back(byte);
            text += char('0' + byte / 10);
            text += char('0' + byte % 10);
        } else if (set == 'A' ? byte < 0x60 : (byte >= 0x20 && byte < 0x80)) {
            values.push_back(byte < 0x20 ? byte + 64 : byte - 32);
            if (byte >= 0x20)
                text += char(byte);
        } else {
            return "CODE128 code set " + std::string(1, set) + " has no byte " + std::to_string(byte);
        }
    }
    long checksum = values[0];
    for (std::size_t i = 1; i < values.size(); ++i)
        checksum += long(i) * values[i];
    values.push_back(int(checksum % 103));
    values.push_back(kStop);
    BarcodeSymbol symbol{{}, text};
    for (const int value : values)
        for (const char w : kCode128Patterns[std::size_t(value)])
            symbol.widths.push_back((w - '0') * module);
    return symbol;
}

} // namespace

int BarcodeSymbol::width() const
{
    return std::accumulate(widths.begin(), widths.end(), 0);
}

std::variant<BarcodeSymbol, std::string> encodeBarcode(Symbology symbology, std::string_view data, int module)
{
    switch (symbology) {
    case Symbology::UpcA:
        return ean13(data, module, 11, "UPC-A");
    case Symbology::Ean13:
        return ean13(data, module, 12, "EAN-13");
    case Symbology::Code39:
        return code39(data, module);
    case Symbology::Itf:
        return itf(data, module);
    case Symbology::Code128:
        return code128(data, module);
    }
    return std::string("unknown symbology");
}

} // namespace receiptnet::render
