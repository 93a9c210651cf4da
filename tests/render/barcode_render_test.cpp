// SPDX-License-Identifier: Apache-2.0
// Every symbology the renderer draws, read back by an independent decoder.

#include "support/paper_checks.h"

#include <gtest/gtest.h>

namespace receiptnet::render {
namespace {

using namespace testing;

// One parameterised case: the bytes sent after the fixed height and HRI settings, and the text the
// independent decoder must read back from the drawn bars; the name becomes the test's suffix.
struct BarcodeCase {
    const char* name;
    ByteString job;
    std::string decoded; ///< what zbarimg reads
};

// Builds GS k m n d1...dn, the form whose byte after m counts the data; the count travels in one
// byte, so data is kept under 256 bytes.
ByteString lengthForm(int m, std::string_view data)
{
    return ByteString("\x1Dk") + char(m) + char(data.size()) + std::string(data);
}

// Builds GS k m d1...dk NUL, the form ended by a zero byte; the cases use it with m of 0, 2, 4 and
// 5.
ByteString nulForm(int m, std::string_view data)
{
    return ByteString("\x1Dk") + char(m) + std::string(data) + '\0';
}

class BarcodeRenderTest : public ::testing::TestWithParam<BarcodeCase> {};

TEST_P(BarcodeRenderTest, ScansAsTheData)
{
    const auto& c = GetParam();
    // GS h 0x50 sets 80-dot bars and GS H 2 puts the HRI characters below them, which gives the 80
    // + 24 height checked below.
    const auto receipt = renderReceipt(ByteString("\x1Dh\x50\x1DH\x02") + c.job);
    EXPECT_TRUE(receipt.notes.empty()) << allNotes(receipt);
    // The decoded text can differ from the data: Code 39 loses the stars the job sent, Code 128
    // loses its set switches, EAN-13 and UPC-A gain a check digit, and ITF drops an odd last
    // digit.
    EXPECT_EQ(decodeBarcode(receipt.picture), c.decoded);
    // 80 dots of bars and a line of font A below them.
    EXPECT_EQ(receipt.picture.height(), 80 + 24);
}

// Code128SetCValues sends 0x0C, 0x22, 0x38, 0x4E, that is 12, 34, 56, 78, one digit pair per set C
// value, so the decoder reads "12345678"; UpcAElevenDigits gains check digit 2 and reads back in
// its 13-digit form with a leading 0.
INSTANTIATE_TEST_SUITE_P(
    Symbologies, BarcodeRenderTest,
    ::testing::Values(
        BarcodeCase{"Code39NulForm", nulForm(4, "CODE39"), "CODE39"},
        BarcodeCase{"Code39LengthForm", lengthForm(69, "Z-. $/+%"), "Z-. $/+%"},
        BarcodeCase{"Code39WithItsOwnStars", nulForm(4, "*X1*"), "X1"},
        BarcodeCase{"Code128SetB", lengthForm(73, "{BHello-128"), "Hello-128"},
        BarcodeCase{"Code128SetCValues", lengthForm(73, "{C\x0C\x22\x38\x4E"), "12345678"},
        BarcodeCase{"Code128SwitchesSets", lengthForm(73, "{BNo.{C\x0C\x22"), "No.1234"},
        BarcodeCase{"Ean13TwelveDigits", nulForm(2, "400638133393"), "4006381333931"},
        BarcodeCase{"Ean13LengthForm", lengthForm(67, "9780201379624"), "9780201379624"},
        BarcodeCase{"UpcAElevenDigits", nulForm(0, "03600029145"), "0036000291452"},
        BarcodeCase{"UpcALengthForm", lengthForm(65, "012345678905"), "0012345678905"},
        BarcodeCase{"ItfEvenDigits", nulForm(5, "12345678"), "12345678"},
        BarcodeCase{"ItfDropsAnOddLastDigit", lengthForm(70, "1234567890123"), "123456789012"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BarcodeRenderTest, WideModulesAndCentringStillScan)
{
    // ESC a 1 centres the symbol, GS w 6 widens each module and GS h 0x30 sets 48-dot bars.
    const auto receipt = renderReceipt(ByteString("\x1B" "a\x01\x1Dw\x06\x1Dh\x30") + nulForm(4, "42"));
    EXPECT_EQ(decodeBarcode(receipt.picture), "42");
    const QRect ink = inkBounds(receipt.picture);
    // In a 512-dot area the right margin is 512 - 1 - right, so a centred symbol has margins
    // within one dot of each other.
    EXPECT_NEAR(ink.left(), 512 - 1 - ink.right(), 1) << "centred";
}

TEST(BarcodeRenderTest, CharactersAboveAndBelow)
{
    // 40-dot bars, HRI both above and below, in HRI font 1; the test expects 17 rows for each HRI
    // line.
    const auto receipt = renderReceipt(ByteString("\x1Dh\x28\x1DH\x03\x1D" "f\x01") + nulForm(4, "A"));
    EXPECT_EQ(receipt.picture.height(), 17 + 40 + 17);
    // Rows 0 to 16 hold the HRI above; the bars take rows 17 to 56, and rows 57 to 73 hold the HRI
    // below.
    EXPECT_GT(inkCount(receipt.picture, {0, 0, 512, 17}), 0);
    EXPECT_GT(inkCount(receipt.picture, {0, 57, 512, 17}), 0);
}

} // namespace
} // namespace receiptnet::render
