#include "sim/print_server.h"

#include "sim/ipv4_address.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <cerrno>
#include <stdexcept>

namespace receiptnet::sim {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// A thousand printers need a thousand listening sockets before a single
// client connects; the usual soft limit of 1024 descriptors is too tight.
void raiseOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

FileDescriptor listenAt(const std::string& address, std::uint16_t port)
{
    const sockaddr_in local = socketAddress(address, port);
    const std::string where = address + ":" + std::to_string(port);
    FileDescriptor socket(orThrow(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0), "print socket"));
    const int on = 1;
    orThrow(::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on), "SO_REUSEADDR");
    orThrow(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local), "binding " + where);
    orThrow(::listen(socket.get(), SOMAXCONN), "listening on " + where);
    return socket;
}

} // namespace

PrintServer::PrintServer(PrinterFleet& fleet, std::uint16_t port, bool loopbackSendersOnly)
    : fleet_(fleet)
    , port_(port)
    , loopbackSendersOnly_(loopbackSendersOnly)
    , buffer_(kReadChunk)
{
    raiseOpenFileLimit();
    reconcile(OnBindFailure::Throw);
    thread_ = std::thread([this] { run(); });
}

PrintServer::~PrintServer()
{
    {
        std::lock_guard lock(syncMutex_);
        stopping_ = true;
    }
    wake_.notify();
    thread_.join();
}

void PrintServer::sync()
{
    std::unique_lock lock(syncMutex_);
    const std::uint64_t ticket = ++syncRequested_;
    wake_.notify();
    synced_.wait(lock, [&] { return syncDone_ >= ticket || stopping_; });
}

// A printer that listens on a non-loopback address could be reached from a
// real network, so a loopback-only simulator never opens one.
bool PrintServer::mayListenAt(const std::string& address) const
{
    try {
        return !loopbackSendersOnly_ || isLoopback(socketAddress(address, port_).sin_addr);
    } catch (const std::invalid_argument&) {
        return false;
    }
}

void PrintServer::reconcile(OnBindFailure onFailure)
{
    plans_ = fleet_.printPorts();
    listeners_.resize(plans_.size());
    for (std::size_t printer = 0; printer < plans_.size(); ++printer) {
        const PrintPortPlan& plan = plans_[printer];
        const std::string wanted = plan.mode != PrintPort::Refuse && mayListenAt(plan.address) ? plan.address : std::string();
        Listener& listener = listeners_[printer];
        if (listener.address == wanted)
            continue;
        listener = {};
        if (wanted.empty())
            continue;
        try {
            listener = {wanted, listenAt(wanted, port_)};
        } catch (const std::system_error&) {
            if (onFailure == OnBindFailure::Throw)
                throw;
        }
    }
}

void PrintServer::run()
{
    enum class Source { Wake, Listener, Connection };
    std::vector<pollfd> watched;
    std::vector<std::pair<Source, std::size_t>> sources;
    for (;;) {
        watched.assign({{wake_.fd(), POLLIN, 0}});
        sources.assign({{Source::Wake, 0}});
        for (std::size_t printer = 0; printer < listeners_.size(); ++printer) {
            if (listeners_[printer].socket) {
                watched.push_back({listeners_[printer].socket.get(), POLLIN, 0});
                sources.emplace_back(Source::Listener, printer);
            }
        }
        // A stalled printer's connections are left out altogether: their data
        // waits in the socket, and the client's writes block once it is full.
        for (std::size_t index = 0; index < connections_.size(); ++index) {
            if (plans_[connections_[index].printer].mode != PrintPort::Stall) {
                watched.push_back({connections_[index].socket.get(), POLLIN, 0});
                sources.emplace_back(Source::Connection, index);
            }
        }
        ::poll(watched.data(), watched.size(), -1);

        if (watched[0].revents) {
            wake_.drain();
            std::uint64_t ticket = 0;
            {
                std::lock_guard lock(syncMutex_);
                if (stopping_)
                    return;
                ticket = syncRequested_;
            }
            reconcile(OnBindFailure::StayClosed);
            {
                std::lock_guard lock(syncMutex_);
                syncDone_ = ticket;
            }
            synced_.notify_all();
            continue; // the sockets just polled may be gone
        }

        for (std::size_t i = 1; i < watched.size(); ++i) {
            if (!watched[i].revents)
                continue;
            const auto [source, index] = sources[i];
            if (source == Source::Listener)
                acceptWaiting(index);
            else
                readWaiting(connections_[index]);
        }
        std::erase_if(connections_, [](const Connection& connection) { return connection.ended; });
    }
}

void PrintServer::acceptWaiting(std::size_t printer)
{
    for (;;) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        FileDescriptor socket(::accept4(listeners_[printer].socket.get(), reinterpret_cast<sockaddr*>(&peer), &length,
                                        SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!socket)
            return;
        if (loopbackSendersOnly_ && !isLoopback(peer.sin_addr))
            continue;
        connections_.push_back({printer, std::move(socket), {}});
    }
}

// A printer prints as the bytes come, so a connection reset midway still
// leaves what arrived as its job.
void PrintServer::readWaiting(Connection& connection)
{
    for (;;) {
        const ssize_t length = ::recv(connection.socket.get(), buffer_.data(), buffer_.size(), 0);
        if (length > 0) {
            connection.job.append(buffer_.data(), static_cast<std::size_t>(length));
            continue;
        }
        if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        fleet_.addJob(connection.printer, std::move(connection.job));
        connection.ended = true;
        return;
    }
}

} // namespace receiptnet::sim
