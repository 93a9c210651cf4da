// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "printing/raw_print_port.h"
#include "printing/realtime_status.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace receiptnet::net {

/// What a printer said to the real-time status requests.
struct StatusEnquiry {
    printing::RealTimeStatus status;
    std::uint8_t answered = 0; // requests answered, DLE EOT 1 up to this one
    // Bytes shaped as status answers came before the request they would
    // answer: the peer talks unasked, so no byte of it can be taken as an answer.
    bool answersUnasked = false;
};

/// Connects to a printer's raw print port and sends DLE EOT 1 to 4, each
/// once the one before has been answered, and nothing else; whatever else
/// the printer sends is read past. What arrived before a request is
/// discarded, and only a byte received after it, within `bound`, is its
/// answer; a peer that sent answer-shaped bytes before being asked stops the
/// enquiry (answersUnasked). Stops at the first request not answered
/// within `bound`. Blocks the calling thread (no event loop needed): at most
/// `bound` for the connect and `bound` for each answer. Throws SocketError
/// when the connection cannot be made (10060 when it takes longer than
/// `bound`) or fails; a printer that hangs up (closes or resets the
/// connection) has simply not answered.
StatusEnquiry askRealTimeStatus(const std::string& host, std::uint16_t port, std::chrono::milliseconds bound);

} // namespace receiptnet::net
