// SPDX-License-Identifier: Apache-2.0
// Every code table the renderer draws, held byte by byte against the C
// library's own tables.

#include "text/code_tables.h"

#include "support/libc_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>

using namespace receiptnet;
using receiptnet::testing::LibcDecoder;

namespace {

// The C library's name of each drawn table. PC720 and KZ-1048 are not in
// it: those two rest on Python's cp720 and kz1048 codecs alone.
const std::map<int, const char*> kLibcNames{
    {0, "CP437"},     {1, "SHIFT_JIS"},   {2, "CP850"},     {3, "CP860"},       {4, "CP863"},     {5, "CP865"},
    {13, "CP857"},    {14, "CP737"},      {15, "ISO-8859-7"}, {16, "CP1252"},   {17, "CP866"},    {18, "CP852"},
    {19, "CP858"},    {33, "CP775"},      {34, "CP855"},    {35, "CP861"},      {36, "CP862"},    {37, "CP864"},
    {38, "CP869"},    {39, "ISO-8859-2"}, {40, "ISO-8859-15"}, {44, "CP1125"},  {45, "CP1250"},   {46, "CP1251"},
    {47, "CP1253"},   {48, "CP1254"},     {49, "CP1255"},   {50, "CP1256"},     {51, "CP1257"},   {52, "CP1258"},
};
constexpr std::array kOnlyInPython{32, 53};

TEST(CodeTablesTest, EveryDrawnTableDecodesEveryByteAsTheCLibraryDoes)
{
    for (const auto& table : code_tables::all()) {
        if (!table.upper)
            continue;
        SCOPED_TRACE(std::string(table.name));
        const auto name = kLibcNames.find(table.number);
        if (name == kLibcNames.end()) {
            EXPECT_NE(std::find(kOnlyInPython.begin(), kOnlyInPython.end(), table.number), kOnlyInPython.end());
            continue;
        }
        const LibcDecoder libc(name->second);
        ASSERT_TRUE(libc.available()) << name->second;
        for (int byte = 0x20; byte < 0x100; ++byte) {
            const char16_t ours = code_tables::decodeByte(table, std::uint8_t(byte));
            // 7F is the house symbol on the printers, DEL in the code pages.
            if (byte == 0x7F) {
                EXPECT_EQ(ours, u'\u2302');
                continue;
            }
            // Below 80 the printers print ASCII in every table; the Arabic
            // code page's percent sign is its own there, and Shift_JIS puts
            // the yen and overline at 5C and 7E.
            if (byte < 0x80) {
                EXPECT_EQ(ours, char16_t(byte));
                continue;
            }
            // Katakana: the half-width katakana of A1..DF; the printers'
            // graphics around them have no standard table and stay blank.
            const bool katakana = table.number == 1;
            const auto theirs = katakana && (byte < 0xA1 || byte > 0xDF) ? std::nullopt : libc.decode(std::uint8_t(byte));
            // PC857's euro came with IBM's revision of the page, after the
            // C library's table.
            if (table.number == 13 && byte == 0xD5) {
                EXPECT_FALSE(theirs.has_value());
                EXPECT_EQ(ours, u'€');
                continue;
            }
            // A byte the code page leaves undefined prints as a space.
            EXPECT_EQ(char32_t(ours), theirs.value_or(U' ')) << "byte " << std::hex << byte;
        }
    }
}

TEST(CodeTablesTest, TheTablesOfTheEuroReceipts)
{
    const auto* pc858 = code_tables::find(19);
    ASSERT_NE(pc858, nullptr);
    EXPECT_EQ(code_tables::decodeByte(*pc858, 0xD5), u'€');
    EXPECT_EQ(code_tables::decodeByte(*code_tables::find(13), 0xD5), u'€');
    EXPECT_EQ(code_tables::decodeByte(*code_tables::find(16), 0x80), u'€');
    EXPECT_EQ(code_tables::decodeByte(*code_tables::find(40), 0xA4), u'€');
    EXPECT_EQ(&code_tables::standard(), code_tables::find(0));
}

TEST(CodeTablesTest, NamedTablesWithoutADrawingAndNumbersWithoutATable)
{
    ASSERT_NE(code_tables::find(20), nullptr);
    EXPECT_EQ(code_tables::find(20)->upper, nullptr);
    EXPECT_EQ(code_tables::find(20)->name, "Thai character code 42");
    EXPECT_EQ(code_tables::find(9), nullptr);
    EXPECT_EQ(code_tables::find(99), nullptr);
}

} // namespace
