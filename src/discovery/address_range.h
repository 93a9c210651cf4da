#pragma once

// Unicast probe targets: printers on subnets a broadcast never reaches are
// probed one address at a time.

#include <cstdint>
#include <string>
#include <string_view>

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

/// Parses ADDR, ADDR/PREFIX (every address of the block, network and
/// broadcast addresses included) or FIRST-LAST. Throws std::invalid_argument
/// with a message for the user when the text is none of these.
AddressRange parseAddressRange(std::string_view text);

} // namespace receiptnet::discovery
