// SPDX-License-Identifier: Apache-2.0
#include "printing/realtime_status.h"

#include "printing/escpos_commands.h"

namespace receiptnet::printing {
namespace {

// The fixed bits that tell the kinds of bytes a printer sends apart.
constexpr std::uint8_t kKindMask = 0x93;
constexpr std::uint8_t kStatusAnswerBits = 0x12;  // 0xx1xx10
constexpr std::uint8_t kReportFirstBits = 0x10;   // 0xx1xx00
constexpr std::uint8_t kFixedOnBit = 0x10;        // set in every byte that is not a one-byte answer
constexpr std::uint8_t kHeaderBit = 0x01;         // with kFixedOnBit: a block header, or XON/XOFF
constexpr std::uint8_t kNeverOnBit = 0x80;      // clear in everything the format defines
constexpr std::uint8_t kXon = 0x11;
constexpr std::uint8_t kXoff = 0x13;
constexpr std::uint8_t kBlockEnd = 0x00;
constexpr std::size_t kReportDataBytes = 3;

} // namespace

bool RealTimeStatus::readyToPrint() const
{
    return !offline && !waitingForRecovery && !coverOpen && !paperEndStop && !errorOccurred && !autoCutterError
           && !unrecoverableError && !autoRecoverableError && !paperOut;
}

ByteString statusRequest(std::uint8_t n)
{
    ByteString request(escpos::command::kRealTimeStatus);
    request += static_cast<char>(n);
    return request;
}

std::uint8_t statusAnswer(const RealTimeStatus& status, std::uint8_t n)
{
    std::uint8_t answer = kStatusAnswerBits;
    for (const StatusBit& bit : kStatusBits)
        if (bit.request == n && status.*bit.flag)
            answer |= bit.mask;
    return answer;
}

// A sensor pair counts when either of its bits says so: a printer with one
// sensor of the pair sets only its own.
void readStatusAnswer(RealTimeStatus& status, std::uint8_t n, std::uint8_t answer)
{
    for (const StatusBit& bit : kStatusBits)
        if (bit.request == n)
            status.*bit.flag = (answer & bit.mask) != 0;
}

std::array<char, 4> automaticStatusReport(const RealTimeStatus& status)
{
    std::array<std::uint8_t, 4> report{kReportFirstBits, 0, 0, 0};
    for (const StatusBit& bit : kStatusBits)
        if (bit.reportByte != 0 && status.*bit.flag)
            report[bit.reportByte - 1] |= bit.reportMask;
    return {char(report[0]), char(report[1]), char(report[2]), char(report[3])};
}

std::optional<std::uint8_t> StatusAnswerReader::take(std::uint8_t byte)
{
    if (blockBytes_ && *blockBytes_ == kLongestBlock)
        blockBytes_.reset();
    if (blockBytes_) {
        ++*blockBytes_;
        if (byte == kBlockEnd)
            blockBytes_.reset();
        return std::nullopt;
    }
    // Flow control may come between a report's bytes; it is not one of them.
    if (byte == kXon || byte == kXoff)
        return std::nullopt;
    // A report's data bytes never have the fixed-on bit: one that does means
    // the report was cut short, and is read as what it is.
    if (reportBytesLeft_ > 0 && (byte & kFixedOnBit) == 0) {
        --reportBytesLeft_;
        return std::nullopt;
    }
    reportBytesLeft_ = 0;
    if ((byte & kKindMask) == kStatusAnswerBits)
        return byte;
    if ((byte & kKindMask) == kReportFirstBits)
        reportBytesLeft_ = kReportDataBytes;
    else if ((byte & (kFixedOnBit | kHeaderBit | kNeverOnBit)) == (kFixedOnBit | kHeaderBit))
        blockBytes_ = 0;
    return std::nullopt;
}

} // namespace receiptnet::printing
