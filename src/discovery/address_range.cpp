#include "discovery/address_range.h"

#include "protocol/field_codec.h"

#include <charconv>
#include <stdexcept>

namespace receiptnet::discovery {

bool parseDottedAddress(std::string_view dotted, std::uint32_t& address)
{
    const auto bytes = protocol::bytesFromDotted(dotted);
    if (!bytes)
        return false;
    address = std::uint32_t{(*bytes)[0]} << 24 | std::uint32_t{(*bytes)[1]} << 16 | std::uint32_t{(*bytes)[2]} << 8
              | (*bytes)[3];
    return true;
}

std::string dottedAddress(std::uint32_t address)
{
    const protocol::Ipv4Bytes bytes{static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
                                    static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)};
    return protocol::dottedFromBytes(bytes);
}

namespace {

std::uint32_t addressOrThrow(std::string_view text, std::string_view whole)
{
    std::uint32_t address = 0;
    if (!parseDottedAddress(text, address))
        throw std::invalid_argument("not an IPv4 address, block or range: " + std::string(whole));
    return address;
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
