// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "protocol/datagram_format.h"
#include "protocol/field_codec.h"
#include "text/ipv4_text.h"

#include <array>
#include <span>

namespace receiptnet::protocol {

/// What the receiving rules make of a datagram.
enum class Acceptance {
    Accepted,
    Dropped,       // not "EPSON": dropped without a trace
    ProtocolError, // right signature, non-zero status: the user is told
};

/// A received datagram read the way printers are read: at most 270 bytes
/// taken, the rest of a 270-byte buffer left zero, so that every field at a
/// fixed offset can be read whatever the datagram's real length. DataLength
/// is never consulted.
class ReceivedDatagram {
public:
    explicit ReceivedDatagram(std::span<const std::uint8_t> bytes);

    /// Signature first, then status: a wrong signature is silent whatever the status.
    Acceptance acceptance() const;

    std::uint8_t kind() const { return buffer_[kKindOffset]; }
    Command command() const;

    /// The bytes taken from the datagram (at most 270), as received.
    std::span<const std::uint8_t> taken() const { return std::span(buffer_).first(length_); }

    /// The Data bytes, zero past the end of what was received.
    std::span<const std::uint8_t, kMaxDataSize> data() const { return std::span(buffer_).subspan<kHeaderSize>(); }

    ByteString text(Field field) const { return textFromField(bytes(field)); }
    std::uint8_t byte(Field field) const { return buffer_[field.offset]; }
    /// Two bytes, the first (major) in the low byte, the second (minor) in the high byte.
    std::uint16_t version(Field field) const;
    std::string dotted(Field field) const { return ipv4::format(bytes(field).first<4>()); }
    std::string mac(Field field) const { return macToHex(bytes(field).first<6>()); }

private:
    std::span<const std::uint8_t> bytes(Field field) const { return std::span(buffer_).subspan(field.offset, field.width); }

    std::array<std::uint8_t, kMaxDatagramSize> buffer_{};
    std::size_t length_ = 0;
};

} // namespace receiptnet::protocol
