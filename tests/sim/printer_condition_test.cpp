// SPDX-License-Identifier: Apache-2.0
#include "sim/condition_file.h"
#include "sim/printer_condition.h"
#include "sim/status_requests.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace receiptnet::sim {
namespace {

TEST(PrinterConditionTest, WordsReadBackAsWritten)
{
    // Leading, trailing and tab whitespace is accepted, and words may come in any order.
    const PrinterCondition condition = parseCondition("  cutter-error\tpaper=near-end cover-open ");
    EXPECT_EQ(condition.paper, Paper::NearEnd);
    EXPECT_TRUE(condition.coverOpen);
    EXPECT_TRUE(condition.autoCutterError);
    EXPECT_FALSE(condition.offline);
    // conditionWords writes a fixed order (paper, cover-open, cutter-error) whatever the input
    // order, so the round trip on the next line compares equal.
    EXPECT_EQ(conditionWords(condition), "paper=near-end cover-open cutter-error");
    EXPECT_EQ(parseCondition(conditionWords(condition)), condition);
    // "ready" parses to a default condition, and a default condition writes back as "ready".
    EXPECT_EQ(parseCondition("ready"), PrinterCondition{});
    EXPECT_EQ(parseCondition("offline silent-after=7").answersBeforeSilence, 7u);
    // A zero count is still written, after offline, so zero is kept apart from no count at all.
    EXPECT_EQ(conditionWords(parseCondition("silent-after=0 offline")), "offline silent-after=0");
    EXPECT_EQ(conditionWords({}), "ready");
}

TEST(PrinterConditionTest, UnknownWordsAreRefused)
{
    // Each is refused: an unknown paper value, a bare word, an empty value, trailing punctuation,
    // a missing number and a negative number. The streamed word names the failing case.
    for (const char* words : {"paper=empty", "cover", "paper=", "offline,", "silent-after=", "silent-after=-1"})
        EXPECT_THROW(parseCondition(words), std::invalid_argument) << words;
}

// What stops printing also takes the printer off line, as printers report it.
TEST(PrinterConditionTest, CausesTakeThePrinterOffLine)
{
    // Near end and a high drawer pin leave the printer on line.
    EXPECT_FALSE(realTimeStatus({.paper = Paper::NearEnd}).offline);
    EXPECT_FALSE(realTimeStatus({.drawerPinHigh = true}).offline);
    const auto out = realTimeStatus({.paper = Paper::Out});
    // Paper out raises the near-end and paper-end-stop bits as well as offline.
    EXPECT_TRUE(out.offline && out.paperOut && out.paperNearEnd && out.paperEndStop);
    const auto error = realTimeStatus({.unrecoverableError = true});
    EXPECT_TRUE(error.offline && error.errorOccurred);
    EXPECT_TRUE(realTimeStatus({.coverOpen = true}).offline);
}

TEST(ConditionFileTest, ListsPrintersAndRefusesBadLinesByNumber)
{
    // The lines are: a comment, a CRLF line (accepted), a blank line, an address with no words
    // (read as ready), a bad address, and an unknown word. Refusals are numbered by physical line,
    // so the comment and blank lines count. A refused line adds nothing to byAddress.
    const ConditionList list = parseConditionList("# states\n"
                                                  "127.0.0.2 paper=out\r\n"
                                                  "\n"
                                                  "127.0.0.3\n"
                                                  "printer paper=out\n"
                                                  "127.0.0.4 jammed\n");
    ASSERT_EQ(list.byAddress.size(), 2u);
    EXPECT_EQ(list.byAddress.at("127.0.0.2").paper, Paper::Out);
    EXPECT_EQ(list.byAddress.at("127.0.0.3"), PrinterCondition{});
    ASSERT_EQ(list.refusedLines.size(), 2u);
    EXPECT_EQ(list.refusedLines[0], "line 5: not an IPv4 address: printer");
    EXPECT_EQ(list.refusedLines[1], "line 6: unknown printer state \"jammed\"");
}

// reads are fed to one scanner in order; requests are the n values it should report, in order.
struct ScanCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<int> requests;
};

class StatusRequestScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(StatusRequestScannerTest, SpotsEachRequestOnce)
{
    // One scanner serves every read, so a request cut across reads is still spotted.
    StatusRequestScanner scanner;
    std::vector<int> found;
    for (const std::string& read : GetParam().reads)
        scanner.scan(read.data(), read.size(), [&](std::uint8_t n) { found.push_back(n); });
    EXPECT_EQ(found, GetParam().requests);
}

// The requests are DLE EOT n (0x10 0x04 n). Only n from 1 to 4 counts, so 0, 5 and 7 report
// nothing. A doubled DLE still yields its request, and DLE ENQ is another real-time command, not a
// status request.
INSTANTIATE_TEST_SUITE_P(
    Reads, StatusRequestScannerTest,
    ::testing::Values(ScanCase{"InOneRead", {std::string("ab\x10\x04\x01\x10\x04\x04", 8)}, {1, 4}},
                      ScanCase{"CutAfterEachByte", {"\x10", "\x04", "\x02"}, {2}},
                      ScanCase{"DoubledDle", {std::string("\x10\x10\x04\x03", 4)}, {3}},
                      ScanCase{"OutOfRange", {std::string("\x10\x04\x00\x10\x04\x05\x10\x04\x07", 9)}, {}},
                      ScanCase{"AnotherRealTimeCommand", {std::string("\x10\x05\x01\x10\x04\x01", 6)}, {1}}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace receiptnet::sim
