#include "discovery/address_range.h"

#include "text/ipv4_text.h"

#include <charconv>
#include <stdexcept>

namespace receiptnet::discovery {
namespace {

std::uint32_t addressOrThrow(std::string_view text, std::string_view whole)
{
    const auto address = ipv4::parse(text);
    if (!address)
        throw std::invalid_argument("not an IPv4 address, block or range: " + std::string(whole));
    return ipv4::hostOrder(*address);
}

} // namespace

AddressRange parseAddressRange(std::string_view text)
{
    if (const auto slash = text.find('/'); slash != std::string_view::npos) {
        const std::uint32_t base = addressOrThrow(text.substr(0, slash), text);
        const std::string_view prefixText = text.substr(slash + 1);
        unsigned prefix = 0;
        const auto [end, error] = std::from_chars(prefixText.data(), prefixText.data() + prefixText.size(), prefix);
        if (prefixText.empty() || error != std::errc{} || end != prefixText.data() + prefixText.size() || prefix > 32)
            throw std::invalid_argument("a prefix length is 0 to 32: " + std::string(text));
        const std::uint32_t hostMask = prefix == 0 ? ~std::uint32_t{0} : (std::uint32_t{1} << (32 - prefix)) - 1;
        return {base & ~hostMask, base | hostMask};
    }
    if (const auto dash = text.find('-'); dash != std::string_view::npos) {
        const AddressRange range{addressOrThrow(text.substr(0, dash), text), addressOrThrow(text.substr(dash + 1), text)};
        if (range.first > range.last)
            throw std::invalid_argument("a range runs from its lower address to its higher: " + std::string(text));
        return range;
    }
    const std::uint32_t address = addressOrThrow(text, text);
    return {address, address};
}

} // namespace receiptnet::discovery
