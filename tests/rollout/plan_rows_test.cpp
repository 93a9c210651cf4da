// SPDX-License-Identifier: Apache-2.0
#include "rollout/csv_records.h"
#include "rollout/plan_rows.h"
#include "protocol/printer_text.h"

#include <gtest/gtest.h>

namespace receiptnet::rollout {
namespace {

TEST(ReadCsvTest, QuotedFieldsHoldCommasQuotesAndLineBreaks)
{
    const auto read = readCsv("a,\"b,\"\"c\"\"\",d\r\n\r\n\"multi\nline\",x\ny", 10, 3, 100);
    ASSERT_TRUE(std::holds_alternative<std::vector<CsvRecord>>(read));
    const auto& records = std::get<std::vector<CsvRecord>>(read);
    ASSERT_EQ(records.size(), 3u);
    // A doubled quote inside quotes reads as one quote, and the quoted comma stays in the field.
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b,\"c\"", "d"}));
    EXPECT_EQ(records[1].line, 3u);
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"multi\nline", "x"}));
    EXPECT_EQ(records[2].line, 5u); // the quoted line break counts
    EXPECT_EQ(records[2].fields, (std::vector<std::string>{"y"}));
}

struct BadCsvCase {
    const char* name;
    const char* text;
    CsvError error;
};

class BadCsvTest : public ::testing::TestWithParam<BadCsvCase> {};

TEST_P(BadCsvTest, IsRefusedWithItsLineAndWhy)
{
    // The limits are 3 records, 3 fields and 8 bytes. The error is compared whole: line, fault and
    // the limit it names.
    const auto read = readCsv(GetParam().text, 3, 3, 8);
    ASSERT_TRUE(std::holds_alternative<CsvError>(read)) << "read";
    EXPECT_EQ(std::get<CsvError>(read), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadCsvTest,
    ::testing::Values(BadCsvCase{"QuoteNeverClosed", "a\nb,\"open\n", {2, CsvFault::QuoteNeverClosed}},
                      BadCsvCase{"TextAfterQuote", "\"a\"b\n", {1, CsvFault::TextAfterQuote}},
                      BadCsvCase{"StrayQuote", "a\nb\"c\n", {2, CsvFault::QuoteInUnquoted}},
                      BadCsvCase{"FieldTooLong", "a\n123456789\n", {2, CsvFault::FieldTooLong, 8}},
                      BadCsvCase{"QuotedFieldTooLong", "a\n\"12345\n6789\"\n", {2, CsvFault::FieldTooLong, 8}},
                      BadCsvCase{"TooManyRecords", "a\nb\nc\nd\n", {4, CsvFault::TooManyRows, 3}},
                      BadCsvCase{"TooManyFields", "a\n,,,\n", {2, CsvFault::TooManyFields, 3}}),
    [](const auto& info) { return info.param.name; });

// The plans of these tests are read whole; a refusal names its line and why.
Plan readWhole(std::string_view text)
{
    // On a refusal this records a failure and returns an empty plan, so the callers' size
    // assertions fail instead of reading a missing plan.
    auto read = readPlan(spreadsheetText(text));
    if (const auto* error = std::get_if<CsvError>(&read))
        ADD_FAILURE() << "refused at line " << error->line;
    return std::holds_alternative<Plan>(read) ? std::get<Plan>(std::move(read)) : Plan{};
}

TEST(ReadPlanTest, ReadsEveryColumnAndLeavesEmptyCellsAlone)
{
    // The MAC loses its colons and is upper-cased. Each octet with a leading zero is read as
    // octal, so 001 gives 1 and 010 gives 8. "off" and "no" read false and "ON" reads true. "é",
    // written in UTF-8, becomes the single Windows-1252 byte E9. The second row has 9 cells for 10
    // columns, and the missing cells are accepted.
    const Plan plan = readWhole("MAC,address,mask,gateway,dhcp,apipa,ping,location,administrator,note\n"
                               "00:26:ab:00:00:01,192.168.001.010,255.255.255.0,192.168.1.1,off,no,ON,Caisse é,Marie,x\n"
                               "0026AB000002,,,,,,,,\n");
    ASSERT_TRUE(plan.refused.empty()) << "line " << plan.refused[0].line;
    ASSERT_EQ(plan.rows.size(), 2u);
    const PlanRow& first = plan.rows[0];
    EXPECT_EQ(first.line, 2u);
    EXPECT_EQ(first.mac, "0026AB000001");
    EXPECT_EQ(first.address, "192.168.1.8"); // read as configure reads it: octal after a zero
    EXPECT_EQ(first.mask, "255.255.255.0");
    EXPECT_EQ(first.dhcp, false);
    EXPECT_EQ(first.apipa, false);
    EXPECT_EQ(first.ping, true);
    EXPECT_EQ(first.location, ByteString("Caisse \xE9"));
    EXPECT_EQ(first.administrator, ByteString("Marie"));
    const PlanRow& second = plan.rows[1];
    // Empty cells leave the optional fields unset rather than set to empty values.
    EXPECT_FALSE(second.address || second.mask || second.gateway || second.dhcp || second.location);
}

// The inventory, edited, is a plan: its other columns are ignored, and the
// guard it put before a text a spreadsheet would compute goes again.
TEST(ReadPlanTest, TakesAnInventory)
{
    // The address comes from the IPAddress column, not from IP or LocalIP. The guarding quote in
    // front of the location is removed again on reading.
    const Plan plan = readWhole("LocalIP,IP,MACAddress,IPFlags,IPAddress,SubnetMask,Gateway,Location,Complete\r\n"
                               "127.0.0.1,127.0.0.2,0026AB000001,2176,127.0.0.9,255.0.0.0,127.0.0.1,'=SUM(A1),true\r\n");
    ASSERT_TRUE(plan.refused.empty());
    ASSERT_EQ(plan.rows.size(), 1u);
    EXPECT_EQ(plan.rows[0].address, "127.0.0.9");
    EXPECT_EQ(plan.rows[0].location, ByteString("=SUM(A1)"));
}

TEST(ReadPlanTest, RefusesBadRowsByLineAndCellAndKeepsTheOthers)
{
    const Plan plan = readWhole("mac,address,dhcp,location\n"
                               "0026AB000001,10.0.0.1\n"
                               "0026AB00000G,10.0.0.2\n"
                               "0026AB000003,10.0.0.300\n"
                               "0026AB000004,,maybe\n"
                               "0026AB000005,,,日本\n"
                               ",10.0.0.6\n"
                               "0026AB000007,10.0.0.7,off,x,extra\n"
                               "0026AB000008,10.0.0.8\n"
                               "0026ab000008,10.0.0.9\n"
                               "0026AB000010,10.0.0.1\n"
                               "0026AB000011,10.0.0.1,on\n");
    ASSERT_EQ(plan.rows.size(), 1u);
    EXPECT_EQ(plan.rows[0].mac, "0026AB000011"); // with DHCP on, its address is not its own
    // The command line words each of these (tests/cli/plan_test.sh).
    const std::vector<RowRefusal> expected{
        {2, Column::Address, RowFault::SameAddress, "", {11}},
        {3, Column::Mac, RowFault::NotMac},
        {4, Column::Address, RowFault::NotAddress, "10.0.0.300"},
        {5, Column::Dhcp, RowFault::NotOnOff, "maybe"},
        {6, Column::Location, RowFault::NotWindows1252, "日"},
        {7, Column::Mac, RowFault::NoMac},
        {8, std::nullopt, RowFault::TooManyCells},
        {9, Column::Mac, RowFault::SamePrinter, "", {10}},
        {10, Column::Mac, RowFault::SamePrinter, "", {9}},
        {11, Column::Address, RowFault::SameAddress, "", {2}},
    };
    EXPECT_EQ(plan.refused, expected);
}

TEST(ReadPlanTest, RefusesTextsLongerThanAPrinterKeeps)
{
    // The text is one byte longer than a printer keeps, and the refusal reports that length.
    const Plan plan = readWhole("mac,administrator\n0026AB000001," + std::string(protocol::kLongestPrinterText + 1, 'a') + "\n");
    ASSERT_EQ(plan.refused.size(), 1u);
    EXPECT_EQ(plan.refused[0].column, Column::Administrator);
    EXPECT_EQ(plan.refused[0].reason, RowFault::TooLong);
    EXPECT_EQ(plan.refused[0].length, protocol::kLongestPrinterText + 1);
}

TEST(ReadPlanTest, RefusesAFileWithoutHeaderOrMacOrNotCsv)
{
    // Returns the whole-file refusal, or nullopt when the text was read as a plan.
    const auto refusal = [](std::string_view text) {
        const auto read = readPlan(spreadsheetText(text));
        return std::holds_alternative<CsvError>(read) ? std::optional(std::get<CsvError>(read)) : std::nullopt;
    };
    EXPECT_EQ(refusal("address,location\n10.0.0.1,x\n"), (CsvError{1, CsvFault::NoMacColumn}));
    EXPECT_EQ(refusal(""), (CsvError{1, CsvFault::NoHeader}));
    // The byte order mark is not taken as part of the "mac" heading. A header followed only by a
    // blank line has no rows.
    EXPECT_EQ(refusal("\xEF\xBB\xBFmac,location\r\n\r\n"), (CsvError{1, CsvFault::NoRows}));
    EXPECT_EQ(refusal("\n\nmac,\"open\n"), (CsvError{3, CsvFault::QuoteNeverClosed}));
}

} // namespace
} // namespace receiptnet::rollout

namespace receiptnet::rollout {
namespace {

// A printer text and the cell the inventory writes for it; each case is checked in both
// directions.
struct SpreadsheetCell {
    const char* name;
    const char* text;
    const char* cell; // as the inventory writes it
};

class SpreadsheetCellTest : public ::testing::TestWithParam<SpreadsheetCell> {};

// Whatever a spreadsheet would compute is written behind a ', and every
// printer text reads back from its cell exactly, so that an inventory used
// unedited as a plan changes nothing.
TEST_P(SpreadsheetCellTest, IsGuardedWhereASpreadsheetWouldComputeItAndReadsBackExactly)
{
    const SpreadsheetCell& c = GetParam();
    EXPECT_EQ(guardedCell(c.text), c.cell);
    EXPECT_EQ(unguardedCell(c.cell), c.text);
}

// A leading =, +, -, @, tab or carriage return gets a guarding quote. A text's own leading quote
// is doubled only before such a character, so "'Caisse" stays as it is. A formula character later
// in the text needs no guard.
INSTANTIATE_TEST_SUITE_P(
    Texts, SpreadsheetCellTest,
    ::testing::Values(SpreadsheetCell{"Equals", "=SUM(A1)", "'=SUM(A1)"}, SpreadsheetCell{"Plus", "+33 1", "'+33 1"},
                      SpreadsheetCell{"Minus", "-cave", "'-cave"}, SpreadsheetCell{"At", "@caisse", "'@caisse"},
                      SpreadsheetCell{"Tab", "\tx", "'\tx"}, SpreadsheetCell{"CarriageReturn", "\rx", "'\rx"},
                      SpreadsheetCell{"OwnQuoteBeforeAFormula", "'=x", "''=x"},
                      SpreadsheetCell{"OwnQuoteAlone", "'Caisse", "'Caisse"},
                      SpreadsheetCell{"Plain", "Caisse 3", "Caisse 3"}, SpreadsheetCell{"Empty", "", ""},
                      SpreadsheetCell{"FormulaLaterInTheText", "Caisse =1", "Caisse =1"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace receiptnet::rollout

namespace receiptnet::rollout {
namespace {

// One plan file's bytes, and the encoding it should be recognised as.
struct SavedPlan {
    const char* name;
    std::string bytes; // as the spreadsheet saved it
    FileEncoding encoding;
};

class SavedPlanTest : public ::testing::TestWithParam<SavedPlan> {};

// The same plan as spreadsheets save it: whatever the encoding and the
// separator, the same rows, and the same cell refused by line and column.
TEST_P(SavedPlanTest, ReadsTheSameRows)
{
    // The encoding is judged from the bytes alone, with or without the byte order mark.
    const SpreadsheetText text = spreadsheetText(GetParam().bytes);
    EXPECT_EQ(text.encoding, GetParam().encoding);
    auto read = readPlan(text);
    ASSERT_TRUE(std::holds_alternative<Plan>(read)) << "refused at line " << std::get<CsvError>(read).line;
    const Plan& plan = std::get<Plan>(read);
    ASSERT_EQ(plan.rows.size(), 2u);
    EXPECT_EQ(plan.rows[0].mac, "0026AB000001");
    // The location keeps its separator characters, doubled quote and line break. The accented
    // letters come out as Windows-1252 bytes whatever the file's encoding.
    EXPECT_EQ(plan.rows[0].location, ByteString("Caisse \xE9t\xE9; 1, \"bas\"\nsortie"));
    EXPECT_EQ(plan.rows[0].address, "10.0.0.1");
    EXPECT_EQ(plan.rows[1].line, 4u);
    EXPECT_EQ(plan.rows[1].administrator, ByteString("Zo\xEB"));
    ASSERT_EQ(plan.refused.size(), 1u);
    EXPECT_EQ(plan.refused[0].line, 5u);
    EXPECT_EQ(plan.refused[0].column, Column::Address);
}

// The only commas inside the quoted cell are followed by a space, so every other comma is a
// separator and is replaced. A ';' separator still leaves the quoted cell's own ';' inside its
// quotes.
std::string withSeparator(char separator, bool windows1252)
{
    std::string text = "MAC,location,address,administrator\r\n"
                       "0026AB000001,\"Caisse été; 1, \"\"bas\"\"\nsortie\",10.0.0.1,\r\n"
                       "0026AB000002,,,Zoë\r\n"
                       "0026AB000003,,10.0.0.300,\r\n";
    // The separators outside the quoted cell only.
    for (std::size_t at = 0; at < text.size(); ++at)
        if (text[at] == ',' && text.compare(at, 2, ", ") != 0)
            text[at] = separator;
    // Each two-byte UTF-8 letter becomes its one Windows-1252 byte. The search restarts from the
    // start, which ends once no occurrence is left.
    if (windows1252)
        for (const auto& [utf8, byte] : {std::pair{"é", "\xE9"}, std::pair{"ë", "\xEB"}})
            for (std::size_t at = text.find(utf8); at != std::string::npos; at = text.find(utf8))
                text.replace(at, 2, byte);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SavedPlanTest,
    ::testing::Values(SavedPlan{"Utf8Comma", withSeparator(',', false), FileEncoding::Utf8},
                      SavedPlan{"Utf8WithMarkComma", std::string(kUtf8ByteOrderMark) + withSeparator(',', false),
                                FileEncoding::Utf8WithMark},
                      SavedPlan{"Utf8WithMarkSemicolon", std::string(kUtf8ByteOrderMark) + withSeparator(';', false),
                                FileEncoding::Utf8WithMark},
                      SavedPlan{"Windows1252Semicolon", withSeparator(';', true), FileEncoding::Windows1252},
                      SavedPlan{"Windows1252Comma", withSeparator(',', true), FileEncoding::Windows1252},
                      SavedPlan{"Utf8Tab", withSeparator('\t', false), FileEncoding::Utf8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadPlanTest, StatesItsLimitInRowsOfData)
{
    // A header, then kMostPlanRows + 1 rows of data.
    std::string text = "mac\n";
    for (std::size_t row = 0; row <= kMostPlanRows; ++row)
        text += "x\n";
    const auto read = readPlan(spreadsheetText(text));
    ASSERT_TRUE(std::holds_alternative<CsvError>(read));
    EXPECT_EQ(std::get<CsvError>(read), (CsvError{kMostPlanRows + 2, CsvFault::TooManyRows, kMostPlanRows}));
}

} // namespace
} // namespace receiptnet::rollout
