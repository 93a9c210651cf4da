// SPDX-License-Identifier: Apache-2.0
#include "protocol/printer_text.h"

#include <gtest/gtest.h>

#include <string>

namespace receiptnet::protocol {
namespace {

using namespace std::string_literals;

// One printerText case: UTF-8 input and either the Windows-1252 bytes stored or the refusal
// expected.
struct TextCase {
    const char* name;
    std::string utf8;
    std::variant<ByteString, TextRefused> expected;
};

class PrinterTextTest : public ::testing::TestWithParam<TextCase> {};

// The one rule configure and plans both follow: a text is taken only when
// the printer stores it whole, and a refusal names what stops it.
TEST_P(PrinterTextTest, IsTakenWholeOrRefusedNamingWhatStopsIt)
{
    // printerText returns a variant, so EXPECT_EQ checks both which alternative came back and its
    // content.
    EXPECT_EQ(printerText(GetParam().utf8), GetParam().expected);
}

// é and € each become one byte (0xE9, 0x80). Tab, CR and LF pass, while NUL, ESC and DEL are
// refused as control characters. The refusal carries the first offending character in UTF-8 (日,
// not 本). The s suffix keeps the inner NUL in the string. TooLong counts printer bytes: 200 + 60 +
// 1 = 261, since é is two bytes in UTF-8 but one when stored.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrinterTextTest,
    ::testing::Values(
        TextCase{"Plain", "Caisse 3", ByteString("Caisse 3")},
        TextCase{"AccentsAndEuro", "Caisse é €", ByteString("Caisse \xE9 \x80")},
        TextCase{"TabAndLineBreaks", "a\tb\r\nc", ByteString("a\tb\r\nc")},
        TextCase{"LongestStored", std::string(kLongestPrinterText, 'a'), ByteString(kLongestPrinterText, 'a')},
        TextCase{"CheckMark", "✓ check", TextRefused{TextFault::NotWindows1252, "✓"}},
        TextCase{"FirstOfSeveral", "Kasse 日本", TextRefused{TextFault::NotWindows1252, "日"}},
        TextCase{"Nul", "Caisse\0 3"s, TextRefused{TextFault::ControlCharacter, "\0"s}},
        TextCase{"Escape", "Caisse\x1B", TextRefused{TextFault::ControlCharacter, "\x1B"}},
        TextCase{"Delete", "Caisse\x7F", TextRefused{TextFault::ControlCharacter, "\x7F"}},
        TextCase{"OneByteTooMany", std::string(kLongestPrinterText + 1, 'a'),
                 TextRefused{TextFault::TooLong, {}, kLongestPrinterText + 1}},
        TextCase{"TooLongCountedInPrinterBytes", std::string(200, 'a') + std::string(60, 'e') + "é",
                 TextRefused{TextFault::TooLong, {}, 261}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace receiptnet::protocol
