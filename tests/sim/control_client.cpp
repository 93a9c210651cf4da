#include "control_client.h"

#include "sim/ipv4_address.h"
#include "text/ipv4_text.h"

#include <poll.h>
#include <sys/socket.h>

#include <vector>

namespace receiptnet::sim::testing {

ControlClient::ControlClient()
    : socket_(orThrow(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0), "client socket"))
{
    const int on = 1;
    orThrow(::setsockopt(socket_.get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on), "SO_BROADCAST");
    // Port 0 lets the system choose. `bind` does not report the choice, so `getsockname` reads the
    // port back into `local` before `port_` is set.
    sockaddr_in local = socketAddress("127.0.0.1", 0);
    orThrow(::bind(socket_.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local), "client bind");
    socklen_t length = sizeof local;
    orThrow(::getsockname(socket_.get(), reinterpret_cast<sockaddr*>(&local), &length), "getsockname");
    port_ = ntohs(local.sin_port);
}

void ControlClient::send(const std::string& address, const ByteString& bytes, std::uint16_t port) const
{
    const sockaddr_in destination = socketAddress(address, port);
    // `sendto` returns a signed size, which is narrowed to int so that a -1 failure reaches
    // `orThrow` like the other calls.
    orThrow(static_cast<int>(::sendto(socket_.get(), bytes.data(), bytes.size(), 0,
                                      reinterpret_cast<const sockaddr*>(&destination), sizeof destination)),
            "sendto " + address);
}

std::optional<ClientDatagram> ControlClient::receive(std::chrono::milliseconds patience) const
{
    pollfd readable{socket_.get(), POLLIN, 0};
    // `poll` returns 0 on timeout and -1 on error, and both give nullopt. The patience is passed
    // as whole milliseconds.
    if (::poll(&readable, 1, static_cast<int>(patience.count())) != 1)
        return std::nullopt;
    // 65536 bytes is more than any UDP payload over IPv4, so a datagram is never cut short.
    std::vector<char> buffer(65536);
    sockaddr_in source{};
    socklen_t length = sizeof source;
    const auto size = ::recvfrom(socket_.get(), buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&source),
                                 &length);
    if (size < 0)
        return std::nullopt;
    // The sender's address is formatted as dotted text, and its port is turned back into host
    // order.
    return ClientDatagram{ByteString(buffer.data(), static_cast<std::size_t>(size)), ipv4::format(source.sin_addr),
                          ntohs(source.sin_port)};
}

} // namespace receiptnet::sim::testing
