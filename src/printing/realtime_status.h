// SPDX-License-Identifier: Apache-2.0
#pragma once

// The printers' real-time status: the four answers to DLE EOT n, what each
// of their bits means, and how to pick those answers out of everything else
// a printer sends back on its raw print port.

#include "text/byte_string.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace receiptnet::printing {

/// What a printer tells through its real-time status answers.
struct RealTimeStatus {
    // DLE EOT 1: printer.
    bool drawerPinHigh = false; // drawer kick-out connector pin 3 high (a drawer's switch)
    bool offline = false;
    bool waitingForRecovery = false; // waiting for on-line recovery
    // DLE EOT 2: off-line cause.
    bool coverOpen = false;
    bool feedingByButton = false;
    bool paperEndStop = false; // printing stopped at the paper's end
    bool errorOccurred = false;
    // DLE EOT 3: error cause.
    bool autoCutterError = false;
    bool unrecoverableError = false;
    bool autoRecoverableError = false;
    // DLE EOT 4: roll paper sensors.
    bool paperNearEnd = false;
    bool paperOut = false;

    /// On line, with paper, the cover closed and no error: a job sent now prints.
    bool readyToPrint() const;

    friend bool operator==(const RealTimeStatus&, const RealTimeStatus&) = default;
};

/// One bit (or pair of bits: the paper sensors set both) of the answers.
struct StatusBit {
    std::uint8_t request;           // n of DLE EOT n
    std::uint8_t mask;              // in the answer to it
    std::uint8_t reportByte;        // 1-4 in the automatic status report; 0: not there
    std::uint8_t reportMask;
    bool RealTimeStatus::*flag;
    std::string_view name;          // the flag's name, as it is shown in JSON
};

/// Every bit the answers carry that means something on this printer family,
/// in the order of the requests.
inline constexpr std::array<StatusBit, 12> kStatusBits{{
    {1, 0x04, 1, 0x04, &RealTimeStatus::drawerPinHigh, "drawerPinHigh"},
    {1, 0x08, 1, 0x08, &RealTimeStatus::offline, "offline"},
    {1, 0x20, 0, 0x00, &RealTimeStatus::waitingForRecovery, "waitingForRecovery"},
    {2, 0x04, 1, 0x20, &RealTimeStatus::coverOpen, "coverOpen"},
    {2, 0x08, 1, 0x40, &RealTimeStatus::feedingByButton, "feedingByButton"},
    {2, 0x20, 0, 0x00, &RealTimeStatus::paperEndStop, "paperEndStop"},
    {2, 0x40, 0, 0x00, &RealTimeStatus::errorOccurred, "errorOccurred"},
    {3, 0x08, 2, 0x08, &RealTimeStatus::autoCutterError, "autoCutterError"},
    {3, 0x20, 2, 0x20, &RealTimeStatus::unrecoverableError, "unrecoverableError"},
    {3, 0x40, 2, 0x40, &RealTimeStatus::autoRecoverableError, "autoRecoverableError"},
    {4, 0x0C, 3, 0x03, &RealTimeStatus::paperNearEnd, "paperNearEnd"},
    {4, 0x60, 3, 0x0C, &RealTimeStatus::paperOut, "paperOut"},
}};

/// The requests go DLE EOT 1 to DLE EOT 4.
inline constexpr std::uint8_t kStatusRequests = 4;

/// DLE EOT n.
ByteString statusRequest(std::uint8_t n);

/// The byte a printer in `status` answers to DLE EOT n: its fixed bits
/// (0xx1xx10) and the flags of that request.
std::uint8_t statusAnswer(const RealTimeStatus& status, std::uint8_t n);

/// Sets the flags of `status` that the answer to DLE EOT n carries.
void readStatusAnswer(RealTimeStatus& status, std::uint8_t n, std::uint8_t answer);

/// The four bytes of an automatic status report (what printers set to report
/// their status send unasked) of a printer in `status`.
std::array<char, 4> automaticStatusReport(const RealTimeStatus& status);

/// Picks the answers to real-time status requests out of a printer's talk:
/// automatic status reports (a first byte 0xx1xx00, then three 0xx0xxxx),
/// flow control (XON, XOFF), the one-byte answers of other requests
/// (0xx0xxxx) and header-to-NUL blocks are all read past, as the published
/// command format tells them apart. Holds a few counters, whatever comes.
class StatusAnswerReader {
public:
    /// After this many bytes of a block without its NUL, the next byte is read
    /// as the start of something new: a lost NUL does not hide answers for good.
    static constexpr std::size_t kLongestBlock = 1024;

    /// Takes the next byte received; returns it when it answers a real-time status request.
    std::optional<std::uint8_t> take(std::uint8_t byte);

private:
    std::size_t reportBytesLeft_ = 0;
    std::optional<std::size_t> blockBytes_; // set inside a header-to-NUL block
};

} // namespace receiptnet::printing
