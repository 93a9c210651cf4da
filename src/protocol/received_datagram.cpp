// SPDX-License-Identifier: Apache-2.0
#include "protocol/received_datagram.h"

#include <algorithm>

namespace receiptnet::protocol {

// Anything past 270 bytes (header 14 plus 256 Data) is cut off, and bytes not received stay zero
// from buffer_'s initializer.
ReceivedDatagram::ReceivedDatagram(std::span<const std::uint8_t> bytes)
    : length_(std::min(bytes.size(), kMaxDatagramSize))
{
    std::copy_n(bytes.begin(), length_, buffer_.begin());
}

Acceptance ReceivedDatagram::acceptance() const
{
    // A datagram shorter than five bytes reads zeros there and so is dropped.
    for (std::size_t i = 0; i < kSignature.size(); ++i)
        if (buffer_[kSignatureOffset + i] != static_cast<std::uint8_t>(kSignature[i]))
            return Acceptance::Dropped;
    // Any non-zero byte at offsets 10 or 11 is enough for a protocol error.
    if (buffer_[kStatusOffset] != 0 || buffer_[kStatusOffset + 1] != 0)
        return Acceptance::ProtocolError;
    return Acceptance::Accepted;
}

Command ReceivedDatagram::command() const
{
    Command command{};
    std::copy_n(buffer_.begin() + kCommandOffset, command.size(), command.begin());
    return command;
}

std::uint16_t ReceivedDatagram::version(Field field) const
{
    // For example, bytes 0x02, 0x05 give 0x0502.
    return static_cast<std::uint16_t>(buffer_[field.offset] | buffer_[field.offset + 1] << 8);
}

} // namespace receiptnet::protocol
