// SPDX-License-Identifier: Apache-2.0
#include "discovery/address_range.h"

#include "text/ipv4_text.h"

#include <charconv>
#include <optional>

namespace receiptnet::discovery {
namespace {

// The address is turned into a host-order number so ranges compare and subtract numerically; text
// that ipv4::parse rejects gives nullopt.
std::optional<std::uint32_t> hostOrderAddress(std::string_view text)
{
    const auto address = ipv4::parse(text);
    if (!address)
        return std::nullopt;
    return ipv4::hostOrder(*address);
}

std::variant<AddressRange, RangeRefused> block(std::string_view text, std::size_t slash)
{
    const auto base = hostOrderAddress(text.substr(0, slash));
    if (!base)
        return RangeRefused{RangeFault::NotAnAddress, std::string(text)};
    const std::string_view prefixText = text.substr(slash + 1);
    unsigned prefix = 0;
    const auto [end, error] = std::from_chars(prefixText.data(), prefixText.data() + prefixText.size(), prefix);
    // Refuses an empty prefix, trailing characters such as "24x", and any length above 32.
    if (prefixText.empty() || error != std::errc{} || end != prefixText.data() + prefixText.size() || prefix > 32)
        return RangeRefused{RangeFault::BadPrefix, std::string(text)};
    const std::uint32_t hostMask = prefix == 0 ? ~std::uint32_t{0} : (std::uint32_t{1} << (32 - prefix)) - 1;
    return AddressRange{*base & ~hostMask, *base | hostMask};
}

std::variant<AddressRange, RangeRefused> firstToLast(std::string_view text, std::size_t dash)
{
    const auto first = hostOrderAddress(text.substr(0, dash));
    const auto last = hostOrderAddress(text.substr(dash + 1));
    if (!first || !last)
        return RangeRefused{RangeFault::NotAnAddress, std::string(text)};
    // A reversed range is refused rather than swapped.
    if (*first > *last)
        return RangeRefused{RangeFault::Reversed, std::string(text)};
    return AddressRange{*first, *last};
}

} // namespace

std::variant<AddressRange, RangeRefused> parseAddressRange(std::string_view text)
{
    // The slash is looked for before the dash, so "A-B/24" is read as a block whose base is "A-B".
    if (const auto slash = text.find('/'); slash != std::string_view::npos)
        return block(text, slash);
    if (const auto dash = text.find('-'); dash != std::string_view::npos)
        return firstToLast(text, dash);
    const auto address = hostOrderAddress(text);
    if (!address)
        return RangeRefused{RangeFault::NotAnAddress, std::string(text)};
    // A lone address becomes a range of size 1.
    return AddressRange{*address, *address};
}

} // namespace receiptnet::discovery
