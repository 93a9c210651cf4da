// SPDX-License-Identifier: Apache-2.0
#pragma once

// Unicast probe targets: printers on subnets a broadcast never reaches are
// probed one address at a time.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace receiptnet::discovery {

/// A closed range of IPv4 addresses, held as host-order numbers
/// (ipv4::hostOrder).
struct AddressRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;

    /// Number of addresses, up to 2^32 for the whole space.
    std::uint64_t size() const { return std::uint64_t{last} - first + 1; }

    friend bool operator==(const AddressRange&, const AddressRange&) = default;
};

/// The largest range swept at the default rate: a /16 already takes over a
/// minute at a thousand probes a second, so anything bigger must be asked
/// for with a rate chosen on purpose.
inline constexpr std::uint64_t kLargestRangeAtDefaultRate = std::uint64_t{1} << 16;

/// Why a text is no range (the words are the front end's).
enum class RangeFault {
    NotAnAddress, // a part is not a dotted IPv4 address
    BadPrefix,    // the prefix length is not a number from 0 to 32
    Reversed,     // FIRST-LAST with FIRST above LAST
};

/// A text refused as a range, as it was given.
struct RangeRefused {
    RangeFault reason;
    std::string text;

    friend bool operator==(const RangeRefused&, const RangeRefused&) = default;
};

/// Parses ADDR, ADDR/PREFIX (every address of the block, network and
/// broadcast addresses included) or FIRST-LAST, or says why the text is
/// none of these.
std::variant<AddressRange, RangeRefused> parseAddressRange(std::string_view text);

} // namespace receiptnet::discovery
