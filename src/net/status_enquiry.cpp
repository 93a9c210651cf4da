// SPDX-License-Identifier: Apache-2.0
#include "net/status_enquiry.h"

#include "net/socket_error.h"
#include "text/ipv4_text.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace receiptnet::net {
namespace {

using Clock = std::chrono::steady_clock;

class Connection {
public:
    Connection()
        : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    {
        if (fd_ < 0)
            throw socketErrorFromErrno(errno);
    }
    ~Connection() { ::close(fd_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int fd() const { return fd_; }

    // Waits for events until the deadline; false when it passed first.
    bool waitFor(short events, Clock::time_point deadline) const
    {
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd watched{fd_, events, 0};
            const int ready = ::poll(&watched, 1, int(left));
            if (ready > 0)
                return true;
            if (ready < 0 && errno != EINTR)
                throw socketErrorFromErrno(errno);
        }
    }

private:
    int fd_;
};

void connectWithin(const Connection& connection, const std::string& host, std::uint16_t port, Clock::time_point deadline)
{
    const auto address = ipv4::parse(host);
    if (!address)
        throw std::invalid_argument("not a dotted IPv4 address: " + host);
    const sockaddr_in peer = ipv4::socketAddress(*address, port);
    if (::connect(connection.fd(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
        return;
    if (errno != EINPROGRESS)
        throw socketErrorFromErrno(errno);
    if (!connection.waitFor(POLLOUT, deadline))
        throw SocketError(WSAETIMEDOUT);
    int failure = 0;
    socklen_t length = sizeof failure;
    ::getsockopt(connection.fd(), SOL_SOCKET, SO_ERROR, &failure, &length);
    if (failure != 0)
        throw socketErrorFromErrno(failure);
}

// Once connected, a printer that closes or resets the connection has hung
// up on the requests: it does not answer them.
bool hungUp(int error)
{
    return error == ECONNRESET || error == EPIPE;
}

// Three bytes always fit an empty send buffer. False when the printer has hung up.
bool send(const Connection& connection, const ByteString& bytes)
{
    ssize_t sent = -1;
    do
        sent = ::send(connection.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    if (sent < 0 && !hungUp(errno))
        throw socketErrorFromErrno(errno);
    return sent >= 0;
}

// Reads and drops what the peer sent before the next request, through a
// reader of its own, so that no byte of it is taken for that request's
// answer. True when it held answer-shaped bytes: a printer only answers
// what it was asked, so such a peer's later bytes prove nothing either.
// A peer that never stops talking is read past for this many bytes at most,
// so that it cannot hold the enquiry beyond its bounds.
bool discardUnasked(const Connection& connection)
{
    constexpr std::size_t kMostDiscarded = 64 * 1024;
    printing::StatusAnswerReader reader;
    bool answerShaped = false;
    for (std::size_t discarded = 0; discarded < kMostDiscarded;) {
        std::uint8_t bytes[512];
        const ssize_t length = ::recv(connection.fd(), bytes, sizeof bytes, MSG_DONTWAIT);
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0 && errno != EAGAIN && errno != EWOULDBLOCK && !hungUp(errno))
            throw socketErrorFromErrno(errno);
        if (length <= 0)
            return answerShaped;
        for (ssize_t i = 0; i < length; ++i)
            answerShaped = reader.take(bytes[i]).has_value() || answerShaped;
        discarded += std::size_t(length);
    }
    return answerShaped;
}

// The next status answer, or none by the deadline. Reads a byte at a time:
// anything after the answer belongs to the next request's wait.
std::optional<std::uint8_t> nextAnswer(const Connection& connection, printing::StatusAnswerReader& reader,
                                       Clock::time_point deadline)
{
    while (connection.waitFor(POLLIN, deadline)) {
        std::uint8_t byte = 0;
        const ssize_t length = ::recv(connection.fd(), &byte, 1, 0);
        if (length == 0 || (length < 0 && hungUp(errno)))
            return std::nullopt;
        if (length < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            throw socketErrorFromErrno(errno);
        }
        if (const auto answer = reader.take(byte))
            return answer;
    }
    return std::nullopt;
}

} // namespace

StatusEnquiry askRealTimeStatus(const std::string& host, std::uint16_t port, std::chrono::milliseconds bound)
{
    Connection connection;
    connectWithin(connection, host, port, Clock::now() + bound);
    StatusEnquiry enquiry;
    for (std::uint8_t n = 1; n <= printing::kStatusRequests; ++n) {
        enquiry.answersUnasked = discardUnasked(connection);
        if (enquiry.answersUnasked)
            break;
        // A fresh reader: a block or report cut short before the request
        // must not swallow its answer.
        printing::StatusAnswerReader reader;
        if (!send(connection, printing::statusRequest(n)))
            break;
        const auto answer = nextAnswer(connection, reader, Clock::now() + bound);
        if (!answer)
            break;
        printing::readStatusAnswer(enquiry.status, n, *answer);
        enquiry.answered = n;
    }
    return enquiry;
}

} // namespace receiptnet::net
