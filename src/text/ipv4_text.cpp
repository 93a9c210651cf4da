// SPDX-License-Identifier: Apache-2.0
#include "text/ipv4_text.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

namespace receiptnet::ipv4 {
namespace {

// in_addr holds the bytes in network order, as Bytes does.
Bytes bytesOf(const in_addr& address)
{
    Bytes bytes{};
    // s_addr is already in network order, so bytes[0] is the first dotted number.
    std::memcpy(bytes.data(), &address.s_addr, bytes.size());
    return bytes;
}

} // namespace

std::optional<Bytes> parse(std::string_view text)
{
    Bytes out{};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i) {
            if (p == end || *p != '.')
                return std::nullopt;
            ++p;
        }
        // Each part must start with a digit and carry no leading zero: 0 is fine, but 01 and +1
        // are refused.
        if (p == end || *p < '0' || *p > '9' || (end - p > 1 && *p == '0' && p[1] >= '0' && p[1] <= '9'))
            return std::nullopt;
        unsigned value = 0;
        auto [next, ec] = std::from_chars(p, end, value);
        // from_chars reports a number too big for unsigned as an error, and anything above 255 is
        // refused as well.
        if (ec != std::errc{} || value > 255)
            return std::nullopt;
        out[i] = static_cast<std::uint8_t>(value);
        p = next;
    }
    if (p != end)
        return std::nullopt;
    return out;
}

std::optional<Bytes> parseAsInetAton(std::string_view text)
{
    // Leading spaces and tabs are skipped; a cell of blanks only is no address.
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return std::nullopt;
    // inet_aton reads up to a terminating zero; one inside the text would
    // hide what follows it.
    const std::string readable(text.substr(start));
    if (readable.find('\0') != std::string::npos)
        return std::nullopt;
    in_addr address{};
    if (inet_aton(readable.c_str(), &address) == 0)
        return std::nullopt;
    return bytesOf(address);
}

std::string format(std::span<const std::uint8_t, 4> bytes)
{
    std::string out;
    // Fifteen bytes fit the longest form, 255.255.255.255.
    out.reserve(15);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            out += '.';
        out += std::to_string(bytes[i]);
    }
    return out;
}

bool isLoopback(std::string_view text)
{
    // Uses the strict parse, so 127.1 is not taken as loopback here.
    const auto bytes = parse(text);
    return bytes && isLoopback(socketAddress(*bytes, 0).sin_addr);
}

bool isLoopback(const in_addr& address)
{
    // IN_LOOPBACKNET is 127, so any address whose first byte is 127 counts.
    return ntohl(address.s_addr) >> 24 == IN_LOOPBACKNET;
}

std::string format(const in_addr& address)
{
    return format(bytesOf(address));
}

std::uint32_t hostOrder(const Bytes& bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

Bytes fromHostOrder(std::uint32_t address)
{
    return {static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
            static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)};
}

sockaddr_in socketAddress(const Bytes& address, std::uint16_t port)
{
    sockaddr_in socket{};
    socket.sin_family = AF_INET;
    socket.sin_port = htons(port);
    // Copied as it is, since Bytes is already in network order; only the port needs htons.
    std::memcpy(&socket.sin_addr.s_addr, address.data(), address.size());
    return socket;
}

} // namespace receiptnet::ipv4
