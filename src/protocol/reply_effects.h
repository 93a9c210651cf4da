// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "protocol/datagram_format.h"
#include "text/byte_string.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace receiptnet::protocol {

inline constexpr std::string_view kProtocolErrorMessage = "Protocol error";

/// A datagram the network layer must send.
struct OutgoingDatagram {
    ByteString bytes;
    std::string address; // dotted
    std::uint16_t port = kControlPort;

    friend bool operator==(const OutgoingDatagram&, const OutgoingDatagram&) = default;
};

/// A reply that is a link of the information chain: an identity reply to a
/// probe, or a query reply to one of the chain's queries.
struct ChainLink {
    Command answers;             // cmdIdentity for a probe's answer, else the query answered
    std::optional<Command> next; // the query the chain asks next; none at its end
};

/// What handling one received datagram asks of the network layer and the
/// windows, in order: send these datagrams, tell the user of a protocol
/// error, repaint or add a row.
struct ReplyEffects {
    std::vector<OutgoingDatagram> sends;
    bool protocolError = false;
    std::optional<std::size_t> changedRow;
    bool rowAdded = false;
    std::optional<ChainLink> chainLink; // the datagram was a link of the chain
};

} // namespace receiptnet::protocol
