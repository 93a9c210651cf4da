// SPDX-License-Identifier: Apache-2.0
#pragma once

// A printer's side of the control protocol, free of sockets: one datagram
// and the printer's state go in, the reply and any move come out.

#include "sim/virtual_printer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace receiptnet::sim {

/// A printer as its control port sees it: its settings, and whether a TCP/IP
/// set gave it an address that waits for the closing mode set.
struct ControlState {
    VirtualPrinter settings;
    bool addressChangePending = false;
};

/// What a printer does with one datagram.
struct ControlAnswer {
    std::optional<ByteString> reply;       // none for datagrams a printer leaves unanswered
    std::optional<std::string> newAddress; // the address in force from now on, once the closing mode set is acknowledged
};

/// Answers one datagram the way a printer does, storing the settings of any set it takes.
ControlAnswer answerDatagram(ControlState& printer, std::span<const std::uint8_t> datagram);

} // namespace receiptnet::sim
