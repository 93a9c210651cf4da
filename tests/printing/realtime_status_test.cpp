// SPDX-License-Identifier: Apache-2.0
#include "printing/realtime_status.h"

#include "support/bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace receiptnet::printing {
namespace {

using receiptnet::testing::bytes;

TEST(StatusRequestTest, IsDleEotN)
{
    // DLE EOT n is 0x10 0x04 followed by n itself.
    EXPECT_EQ(statusRequest(3), bytes({0x10, 0x04, 0x03}));
}

struct AnswerCase {
    const char* name;
    RealTimeStatus status;
    // answers[n − 1] is the single byte returned to request n.
    std::array<std::uint8_t, 4> answers; // to DLE EOT 1..4
    std::array<std::uint8_t, 4> report;  // automatic status report
};

class StatusAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(StatusAnswerTest, PrinterAnswersTheseBytes)
{
    // Requests are numbered from 1, hence the n − 1 index. The report is compared for as many
    // bytes as automaticStatusReport returns.
    for (std::uint8_t n = 1; n <= kStatusRequests; ++n)
        EXPECT_EQ(statusAnswer(GetParam().status, n), GetParam().answers[n - 1]) << "DLE EOT " << int(n);
    const auto report = automaticStatusReport(GetParam().status);
    for (std::size_t i = 0; i < report.size(); ++i)
        EXPECT_EQ(std::uint8_t(report[i]), GetParam().report[i]) << "report byte " << i + 1;
}

TEST_P(StatusAnswerTest, ClientReadsTheSameStatusBack)
{
    // Starting from a cleared status, reading all four answers must rebuild every flag the case
    // set.
    RealTimeStatus read;
    for (std::uint8_t n = 1; n <= kStatusRequests; ++n)
        readStatusAnswer(read, n, GetParam().answers[n - 1]);
    EXPECT_EQ(read, GetParam().status);
}

// Published values: every answer has 0x12 fixed, every report's first byte 0x10.
INSTANTIATE_TEST_SUITE_P(
    States, StatusAnswerTest,
    ::testing::Values(
        AnswerCase{"AllClear", {}, {0x12, 0x12, 0x12, 0x12}, {0x10, 0, 0, 0}},
        AnswerCase{"CoverOpen", {.offline = true, .coverOpen = true}, {0x1A, 0x16, 0x12, 0x12}, {0x38, 0, 0, 0}},
        AnswerCase{"PaperOut",
                   {.offline = true, .paperEndStop = true, .paperNearEnd = true, .paperOut = true},
                   {0x1A, 0x32, 0x12, 0x7E},
                   {0x18, 0, 0x0F, 0}},
        AnswerCase{"CutterError",
                   {.offline = true, .errorOccurred = true, .autoCutterError = true},
                   {0x1A, 0x52, 0x1A, 0x12},
                   {0x18, 0x08, 0, 0}},
        AnswerCase{"OtherErrors",
                   {.unrecoverableError = true, .autoRecoverableError = true},
                   {0x12, 0x12, 0x72, 0x12},
                   {0x10, 0x60, 0, 0}},
        AnswerCase{"DrawerHighAndWaiting",
                   {.drawerPinHigh = true, .waitingForRecovery = true},
                   {0x36, 0x12, 0x12, 0x12},
                   {0x14, 0, 0, 0}},
        AnswerCase{"FeedingNearEnd",
                   {.feedingByButton = true, .paperNearEnd = true},
                   {0x12, 0x1A, 0x12, 0x1E},
                   {0x50, 0, 0x03, 0}}),
    [](const auto& info) { return info.param.name; });

// A printer with only one sensor of a pair sets only that sensor's bit.
TEST(StatusAnswerTest, OneBitOfASensorPairIsEnough)
{
    // 0x16 is the fixed 0x12 plus 0x04, one bit of the near-end pair that FeedingNearEnd sends as
    // 0x0C. 0x32 adds 0x20, one bit of the paper-out pair.
    RealTimeStatus read;
    readStatusAnswer(read, 4, 0x16);
    EXPECT_TRUE(read.paperNearEnd);
    readStatusAnswer(read, 4, 0x32);
    // Reading answer 4 again clears paperNearEnd, so each answer rewrites the flags it covers
    // rather than adding to them.
    EXPECT_FALSE(read.paperNearEnd);
    EXPECT_TRUE(read.paperOut);
}

// Paper fed by the button takes the printer off line for a moment, which
// the off-line bit tells by itself.
TEST(ReadyToPrintTest, EveryBitButNearEndDrawerAndFeedingStopsPrinting)
{
    // kStatusBits pairs each flag's member pointer with its name. Setting one flag at a time shows
    // which flags alone block printing.
    for (const StatusBit& bit : kStatusBits) {
        RealTimeStatus status;
        status.*bit.flag = true;
        const bool harmless = bit.flag == &RealTimeStatus::paperNearEnd || bit.flag == &RealTimeStatus::drawerPinHigh
                              || bit.flag == &RealTimeStatus::feedingByButton;
        EXPECT_EQ(status.readyToPrint(), harmless) << bit.name;
    }
    // With no flag set, the printer is ready.
    EXPECT_TRUE(RealTimeStatus{}.readyToPrint());
}

struct StreamCase {
    const char* name;
    ByteString received;
    std::vector<std::uint8_t> answers;
};

class StatusAnswerReaderTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StatusAnswerReaderTest, FindsOnlyTheAnswers)
{
    // Bytes are fed one at a time. take yields a value only for bytes it counts as an answer to
    // DLE EOT.
    StatusAnswerReader reader;
    std::vector<std::uint8_t> found;
    for (const char byte : GetParam().received)
        if (const auto answer = reader.take(std::uint8_t(byte)))
            found.push_back(*answer);
    EXPECT_EQ(found, GetParam().answers);
}

// Reports begin with bytes such as 0x10, 0x14 or 0x38, and their following bytes, an XOFF among
// them, are not answers. A block begun by '7' with no end within kLongestBlock bytes is given up.
// 0x92 carries the fixed 0x12 bits but also the high bit, and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Streams, StatusAnswerReaderTest,
    ::testing::Values(
        StreamCase{"AnswersAlone", bytes({0x12, 0x1A, 0x7E}), {0x12, 0x1A, 0x7E}},
        StreamCase{"AfterAReport", bytes({0x14, 0x00, 0x00, 0x0F, 0x16}), {0x16}},
        // A report's first byte looks like no answer, but a reader taking
        // the first byte with bit 4 set would take it.
        StreamCase{"ReportsAroundAnAnswer", bytes({0x38, 0x00, 0x0F, 0x00, 0x1A, 0x10, 0, 0, 0}), {0x1A}},
        StreamCase{"XoffInsideAReport", bytes({0x10, 0x13, 0x00, 0x00, 0x00, 0x12}), {0x12}},
        StreamCase{"ReportCutShort", bytes({0x10, 0x00, 0x32}), {0x32}},
        StreamCase{"OneByteAnswersOfOtherRequests", bytes({0x00, 0x0F, 0x60, 0x12}), {0x12}},
        // The model name block holds 'V' (0x56), which has an answer's bits.
        StreamCase{"ModelNameBlock", ByteString("_TM-T88V", 8) + bytes({0x00, 0x16}), {0x16}},
        StreamCase{"UnterminatedBlockIsLeftInTheEnd",
                   ByteString("7") + ByteString(StatusAnswerReader::kLongestBlock, 'R') + bytes({0x12}),
                   {0x12}},
        StreamCase{"HighBytesAreNoise", bytes({0xFF, 0x92, 0x12}), {0x12}}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace receiptnet::printing
