// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "protocol/field_codec.h"
#include "registry/printer_settings.h"
#include "sim/printer_condition.h"
#include "text/byte_string.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace receiptnet::sim {

/// How a printer's raw print port treats connections.
enum class PrintPort {
    Listen, // accepts and reads every job to its end
    Refuse, // not listening: a connect is refused
    Stall,  // accepts but never reads, like a printer stuck on a paper jam
};

/// Habits of a printer's raw print port that real printers show, on top of
/// its PrintPort mode. They combine freely.
struct PrintPortHabits {
    // Sends four status bytes when a connection opens and again after every
    // kTalkBackEvery bytes read, as printers set to report their status do.
    bool talksBack = false;
    // Reads at most this many bytes a second (0: as fast as they come), as a
    // printer that takes a job at its print speed.
    std::size_t bytesPerSecond = 0;
    // Closes the connection once it has read this many bytes of a job; what
    // is left unread makes the close a reset, as on any TCP stack.
    std::optional<std::size_t> closeAfter{};
    // Resets the connection once it has read this many bytes of a job.
    std::optional<std::size_t> resetAfter{};
    // Reads each job to its end, then resets the connection instead of
    // closing it, as some printers do once they hold the whole job.
    bool resetsAtEnd = false;
    // Receive buffer asked of the system (0: the system's own). A printer
    // with little memory for the network that reads slowly keeps its window
    // closed for long stretches, answering only the client's window probes.
    std::size_t receiveBuffer = 0;
    // Once it has read this many bytes of a job, reads no more and answers
    // nothing at all, not even window probes, as a printer switched off or
    // unplugged mid-job: the client sees neither a close nor a reset.
    std::optional<std::size_t> vanishAfter{};

    friend bool operator==(const PrintPortHabits&, const PrintPortHabits&) = default;
};

/// How a job's connection ended, as the printer saw it.
enum class JobEnd {
    EndOfStream, // the client closed its side: an orderly end of job
    Reset,       // the client reset the connection: the job is incomplete
    HungUp,      // the printer hung up itself (close-after, reset-after)
};

/// Bytes between two status reports of a printer that talks back.
inline constexpr std::size_t kTalkBackEvery = 4096;

/// One simulated printer: where it answers, what it tells about itself, and
/// the faults it shows on demand.
struct VirtualPrinter {
    std::string address; // dotted; where it listens and answers from

    // Identity. Versions hold the major number (first wire byte) in the low byte.
    ByteString serialNumber;
    std::uint16_t hardwareVersion = 0;
    std::uint16_t softwareVersion = 0;
    protocol::MacBytes mac{};

    // Printer information.
    std::uint8_t printerId = 0;
    std::uint8_t printerType = 0;
    std::uint8_t romVersion = 0;
    ByteString modelName;

    // What a configuration can change. An empty configured.IPAddress stands
    // for the address the printer answers at: PrinterFleet::add writes that
    // address in, and settingsLine shows it for a printer not yet added.
    PrinterSettings configured;

    // Data of the cmdConfigMode reply. The configuration sequence rewrites
    // Data bytes 6 and 8, so anything shorter than 9 bytes cannot be echoed.
    ByteString modeData;

    // Misbehaviour on demand.
    std::uint16_t status = 0;                // non-zero: every reply carries it (big-endian) and sets are refused
    std::optional<std::size_t> replyLength;  // every reply cut or zero-padded to this many bytes
    bool silent = false;                     // records what it receives, never answers or changes
    std::chrono::milliseconds replyDelay{0}; // every reply leaves this late
    std::optional<std::string> replyFrom;    // every reply leaves from this address instead
    std::size_t probeAnswerCopies = 1;       // each probe is answered this many times: a flood of valid replies
    bool duplicatesAnswers = false;          // every reply arrives twice, as behind a network that repeats frames
    // A move takes effect once the closing mode set is acknowledged; then the
    // printer restarts its network side and hears nothing for this long, as
    // real printers do for a few seconds.
    std::chrono::milliseconds applyDelay{2000};
    bool ignoresBroadcast = false;           // hears only what is sent to its own address, as behind a router
    double lossShare = 0;                    // share lost of what it receives and, apart, of what it sends
    std::uint64_t lossSeed = 0;              // which ones: the same seed loses the same datagrams in every run
    PrintPort printPort = PrintPort::Listen;
    PrintPortHabits printPortHabits;
    PrinterCondition condition; // what its real-time status answers tell

    friend bool operator==(const VirtualPrinter&, const VirtualPrinter&) = default;
};

} // namespace receiptnet::sim
