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

/// What handling one received datagram asks of the network layer and the
/// windows, in order: send these datagrams, tell the user of a protocol
/// error, repaint or add a row.
struct ReplyEffects {
    std::vector<OutgoingDatagram> sends;
    bool protocolError = false;
    std::optional<std::size_t> changedRow;
    bool rowAdded = false;
};

} // namespace receiptnet::protocol
