// SPDX-License-Identifier: Apache-2.0
// 2D symbols and code tables on paper: QR codes read back by zbarimg,
// PDF417 held against zint's own rows, characters of the selected table.

#include "support/paper_checks.h"

#include "render/barcode_symbols.h"
#include "render/symbol_cache.h"

#include <gtest/gtest.h>

namespace receiptnet::render {
namespace {

using namespace testing;

// GS ( k pL pH cn fn, then the arguments.
ByteString symbolFunction(int cn, int fn, std::string_view arguments)
{
    const std::size_t length = arguments.size() + 2;
    return ByteString("\x1D(k", 3) + char(length & 0xFF) + char(length >> 8) + char(cn) + char(fn) + std::string(arguments);
}

ByteString qrJob(std::string_view data, int moduleSize, char errorLevel)
{
    return symbolFunction(49, 65, ByteString("2\0", 2)) + symbolFunction(49, 67, std::string(1, char(moduleSize))) +
           symbolFunction(49, 69, std::string(1, errorLevel)) + symbolFunction(49, 80, "0" + std::string(data)) +
           symbolFunction(49, 81, "0");
}

struct QrCase {
    const char* name;
    std::string data;
    int moduleSize;
    char errorLevel;
};

class QrRenderTest : public ::testing::TestWithParam<QrCase> {};

TEST_P(QrRenderTest, ScansAsTheData)
{
    const auto& c = GetParam();
    const auto receipt = renderReceipt("\x1B" "a\x01" + qrJob(c.data, c.moduleSize, c.errorLevel));
    EXPECT_TRUE(receipt.notes.empty()) << allNotes(receipt);
    EXPECT_EQ(decodeBarcode(receipt.picture), c.data);
    const QRect ink = inkBounds(receipt.picture);
    EXPECT_EQ(ink.width() % c.moduleSize, 0);
    EXPECT_NEAR(ink.left(), 512 - 1 - ink.right(), c.moduleSize) << "centred";
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, QrRenderTest,
    ::testing::Values(QrCase{"SmallTextDefaultSize", "Merci!", 3, '0'},
                      QrCase{"ReceiptLinkLevelM", "https://example.com/r/2024-000123?total=12.50", 4, '1'},
                      QrCase{"LevelHLargeModules", "TABLE 12", 8, '3'},
                      QrCase{"OneDotModules", "1234567890", 1, '2'},
                      // Version 40 at level L, 2 dots a module: 354 dots square.
                      QrCase{"Version40", std::string(2900, 'x'), 2, '0'}),
    [](const auto& info) { return std::string(info.param.name); });

// A model the printer does not have is ignored, and model 2 stays.
TEST(SymbolRenderTest, QrModelOutOfRangeLeavesModelTwo)
{
    const auto receipt = renderReceipt(symbolFunction(49, 65, ByteString("4\0", 2)) +
                                       symbolFunction(49, 80, "0Merci!") + symbolFunction(49, 81, "0"));
    EXPECT_TRUE(receipt.notes.empty()) << allNotes(receipt);
    EXPECT_EQ(decodeBarcode(receipt.picture), "Merci!");
}

TEST(SymbolRenderTest, Pdf417IsZintsRowsScaledToTheModule)
{
    // 3-dot modules, rows 4 modules high, 4 data columns, level 2.
    const std::string data = "PDF417 receipt 0042";
    const ByteString job = symbolFunction(48, 65, "\x04") + symbolFunction(48, 67, "\x03") +
                           symbolFunction(48, 68, "\x04") + symbolFunction(48, 69, "02") +
                           symbolFunction(48, 80, "0" + data) + symbolFunction(48, 81, "0");
    const auto receipt = renderReceipt(job);
    EXPECT_TRUE(receipt.notes.empty()) << allNotes(receipt);
    const auto encoded = encodePdf417(data, {4, 0, 2, false});
    const auto& matrix = std::get<SymbolMatrix>(encoded);
    ASSERT_EQ(receipt.picture.height(), matrix.rows * 12);
    for (int y = 0; y < receipt.picture.height(); ++y)
        for (int x = 0; x < 512; ++x) {
            const bool dark = x < matrix.columns * 3 && matrix.at(x / 3, y / 12);
            ASSERT_EQ(inked(receipt.picture, x, y), dark) << "at " << x << ", " << y;
        }
}

TEST(SymbolRenderTest, TruncatedPdf417IsNarrower)
{
    const auto job = [](const ByteString& option) {
        return symbolFunction(48, 70, option) + symbolFunction(48, 80, "0Truncated or not") + symbolFunction(48, 81, "0");
    };
    const auto full = renderReceipt(job(ByteString(1, '\0')));
    const auto truncated = renderReceipt(job("\x01"));
    EXPECT_TRUE(full.notes.empty() && truncated.notes.empty()) << allNotes(full) << allNotes(truncated);
    EXPECT_LT(inkBounds(truncated.picture).width(), inkBounds(full.picture).width());
}

// A stored symbol printed again and again costs one encoding and one note,
// counted: a job of repeated prints adds nothing to the paper, so without
// this only the job's end would stop the work.
TEST(SymbolRenderTest, RepeatedPrintsOfAnUndrawableSymbolAreOneCountedNote)
{
    ByteString job = symbolFunction(48, 80, "0" + std::string(3000, 'x'));
    for (int print = 0; print < 1000; ++print)
        job += symbolFunction(48, 81, "0");
    const auto receipt = renderReceipt(job);
    ASSERT_EQ(receipt.notes.size(), 1u) << allNotes(receipt);
    EXPECT_NE(receipt.notes[0].text.find("PDF417 not printed"), std::string::npos) << allNotes(receipt);
    EXPECT_NE(receipt.notes[0].text.find("(1000 times)"), std::string::npos) << allNotes(receipt);
}

// Distinct symbols past the receipt's budget of symbol work are counted in
// one note, not encoded. 100 bytes in 1-dot modules is a small QR code
// each: the budget, not the paper, ends the drawing of them.
TEST(SymbolRenderTest, SymbolsPastTheBudgetAreCountedNotDrawn)
{
    constexpr int kSymbols = 300;
    const std::size_t drawable = SymbolCache::kBudget / (100 + SymbolCache::kEncodingCost);
    ByteString job = symbolFunction(49, 67, "\x01");
    for (int symbol = 0; symbol < kSymbols; ++symbol) {
        std::string data = std::to_string(symbol);
        data.resize(100, '.');
        job += symbolFunction(49, 80, "0" + data) + symbolFunction(49, 81, "0");
    }
    const auto receipt = renderReceipt(job);
    ASSERT_EQ(receipt.notes.size(), 1u) << allNotes(receipt);
    EXPECT_NE(receipt.notes[0].text.find("budget of symbol work"), std::string::npos) << allNotes(receipt);
    EXPECT_NE(receipt.notes[0].text.find("(" + std::to_string(kSymbols - drawable) + " times)"), std::string::npos)
        << allNotes(receipt);
}

TEST(SymbolCacheTest, EncodesEachDistinctSymbolOnce)
{
    SymbolCache cache;
    int encodings = 0;
    const auto encode = [&] {
        ++encodings;
        return EncodedSymbol(std::string("too wide"));
    };
    const auto first = cache.find("Q\x01", "data", encode);
    EXPECT_EQ(cache.find("Q\x01", "data", encode), first);
    cache.find("Q\x02", "data", encode);
    cache.find("Q\x01", "other", encode);
    EXPECT_EQ(encodings, 3);
}

// The same character through two tables draws the same dots.
struct SameCharacterCase {
    const char* name;
    ByteString one;
    ByteString other;
};

class CodeTableRenderTest : public ::testing::TestWithParam<SameCharacterCase> {};

TEST_P(CodeTableRenderTest, DrawsTheCharacterOfTheSelectedTable)
{
    const auto& c = GetParam();
    const auto one = renderReceipt(c.one + "\n");
    const auto other = renderReceipt(c.other + "\n");
    EXPECT_TRUE(one.notes.empty() && other.notes.empty()) << allNotes(one) << allNotes(other);
    EXPECT_GT(inkCount(one.picture, one.picture.rect()), 10);
    EXPECT_EQ(one.picture, other.picture);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CodeTableRenderTest,
    ::testing::Values(SameCharacterCase{"EuroInPc858AndWpc1252", "\x1Bt\x13\xD5", "\x1Bt\x10\x80"},
                      SameCharacterCase{"CyrillicInPc866AndWpc1251", "\x1Bt\x11\x80", "\x1Bt\x2E\xC0"},
                      SameCharacterCase{"LatinTwoInPc852AndIso8859_2", "\x1Bt\x12\xA5", "\x1Bt\x27\xB1"},
                      SameCharacterCase{"InitializeGoesBackToPc437", "\x1Bt\x10\x1B@\x82", "\x1Bt\x10\xE9"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace receiptnet::render
