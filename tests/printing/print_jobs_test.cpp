// SPDX-License-Identifier: Apache-2.0
#include "printing/print_jobs.h"

#include "support/bytes.h"

#include <gtest/gtest.h>

namespace receiptnet::printing {
namespace {

using namespace std::string_literals;
using receiptnet::testing::bytes;

TEST(FixedPrintJobsTest, CutIsThreeBytesAndDrawerFive)
{
    // An 8 × 1 picture is enough, since only the fixed commands are checked.
    const FixedPrintJobs jobs = buildFixedPrintJobs(PixelImage(8, 1));
    EXPECT_EQ(jobs.FCutCommand, bytes({0x1B, 0x69, 0x00}));
    EXPECT_EQ(jobs.FDrawerCommand, bytes({0x1B, 0x70, 0x30, 0x37, 0x79}));
}

// Shared by the barcode and plain-text suites: UTF-16 input and the exact bytes expected out.
struct TextJobCase {
    const char* name;
    std::u16string text;
    ByteString expected;
};

class BarcodeCommandTest : public ::testing::TestWithParam<TextJobCase> {};

TEST_P(BarcodeCommandTest, GivesExactBytes)
{
    EXPECT_EQ(BarcodeCommand(GetParam().text), GetParam().expected);
}

// The same nine-byte prefix comes before the text even when it is empty, and a zero byte ends the
// text. 'é' leaves as 0xE9.
INSTANTIATE_TEST_SUITE_P(
    Texts, BarcodeCommandTest,
    ::testing::Values(
        TextJobCase{"Empty", u"", bytes({0x1D, 0x68, 0x40, 0x1D, 0x48, 0x32, 0x1D, 0x6B, 0x04, 0x00})},
        TextJobCase{"Code39",
                    u"CODE39",
                    bytes({0x1D, 0x68, 0x40, 0x1D, 0x48, 0x32, 0x1D, 0x6B, 0x04, 'C', 'O', 'D', 'E', '3', '9', 0x00})},
        // Neither lower case nor characters outside CODE39 are touched: the
        // printer decides what it can print.
        TextJobCase{"LowerCaseAndOutsideCode39Unchanged",
                    u"ab c_é",
                    bytes({0x1D, 0x68, 0x40, 0x1D, 0x48, 0x32, 0x1D, 0x6B, 0x04, 'a', 'b', ' ', 'c', '_', 0xE9, 0x00})}),
    [](const auto& info) { return std::string(info.param.name); });

class PlainTextJobTest : public ::testing::TestWithParam<TextJobCase> {};

TEST_P(PlainTextJobTest, GivesExactBytes)
{
    EXPECT_EQ(plainTextJob(GetParam().text), GetParam().expected);
}

// LF, a lone CR and CRLF each become one CRLF. Text is encoded as Windows-1252 ('€' is 0x80), and
// characters outside it become '?'.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlainTextJobTest,
    ::testing::Values(
        TextJobCase{"FrenchMemo", u"Impression de texte simple\nSur plusieurs lignes\n",
                    "Impression de texte simple\r\nSur plusieurs lignes\r\n"s},
        TextJobCase{"EnglishMemo", u"Print plain text\non multiple lines\n", "Print plain text\r\non multiple lines\r\n"s},
        TextJobCase{"CrLfStaysOneBreak", u"a\r\nb\r\n", "a\r\nb\r\n"s},
        TextJobCase{"LoneCrIsABreak", u"a\rb", "a\r\nb"s},
        TextJobCase{"BlankLinesKept", u"\n\r\n\n", "\r\n\r\n\r\n"s},
        TextJobCase{"LastLineWithoutBreak", u"total\n12,50", "total\r\n12,50"s},
        TextJobCase{"Empty", u"", ""s},
        TextJobCase{"AccentsAndEuroAreWindows1252", u"é€", bytes({0xE9, 0x80})},
        TextJobCase{"OutsideTheCodePageIsQuestionMark", u"a\u4E2Db", "a?b"s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlainTextJobTest, MemoJobsHaveTheirKnownLengths)
{
    // "Impression de texte simple" is 26 characters and "Sur plusieurs lignes" 20, plus two CRLFs:
    // 50. Likewise 16 + 2 + 17 + 2 = 37.
    EXPECT_EQ(plainTextJob(u"Impression de texte simple\nSur plusieurs lignes\n").size(), 50u);
    EXPECT_EQ(plainTextJob(u"Print plain text\non multiple lines\n").size(), 37u);
}

} // namespace
} // namespace receiptnet::printing

TEST(QrCodeJobTest, ModelSizeLevelStorePrintAndALineFeed)
{
    using receiptnet::ByteString;
    // The length is given explicitly because the bytes hold NULs. The blocks are 9 + 8 + 8 + 10 +
    // 8 + 1 = 44 bytes. The store block's count 0x05 is the two data bytes plus three.
    const ByteString expected("\x1D(k\x04\x00\x31\x41\x32\x00"
                              "\x1D(k\x03\x00\x31\x43\x05"
                              "\x1D(k\x03\x00\x31\x45\x31"
                              "\x1D(k\x05\x00\x31\x50\x30" "AB"
                              "\x1D(k\x03\x00\x31\x51\x30"
                              "\n",
                              44);
    EXPECT_EQ(receiptnet::printing::qrCodeJob("AB", 5), expected);
    // Size 5 is accepted and 17 is refused.
    EXPECT_THROW(receiptnet::printing::qrCodeJob("AB", 17), std::invalid_argument);
    // 65533 data bytes plus the three counted with them make 65536, one past what the two length
    // bytes can hold.
    EXPECT_THROW(receiptnet::printing::qrCodeJob(std::string(65533, 'x'), 3), std::invalid_argument);
}
