// SPDX-License-Identifier: Apache-2.0
#include "sim/print_server.h"

#include "sim/ipv4_address.h"
#include "sim/open_file_limit.h"
#include "text/ipv4_text.h"

#include <linux/filter.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <stdexcept>

namespace receiptnet::sim {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// A slow printer takes its bytes in slices of this much of a second.
constexpr int kPaceSlicesPerSecond = 100;
// How long the listeners rest after accept found no descriptor left.
constexpr auto kOutOfDescriptorsRest = std::chrono::milliseconds(100);

// receiveBuffer 0 leaves the system's own. Connections inherit it from the
// listener, so that the window offered in the handshake already fits it.
FileDescriptor listenAt(const std::string& address, std::uint16_t port, std::size_t receiveBuffer)
{
    const sockaddr_in local = socketAddress(address, port);
    const std::string where = address + ":" + std::to_string(port);
    FileDescriptor socket(orThrow(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0), "print socket"));
    const int on = 1;
    orThrow(::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on), "SO_REUSEADDR");
    if (receiveBuffer > 0) {
        const int size = int(std::min<std::size_t>(receiveBuffer, std::numeric_limits<int>::max()));
        orThrow(::setsockopt(socket.get(), SOL_SOCKET, SO_RCVBUF, &size, sizeof size), "SO_RCVBUF");
    }
    orThrow(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local), "binding " + where);
    orThrow(::listen(socket.get(), SOMAXCONN), "listening on " + where);
    return socket;
}

std::size_t paceSlice(const PrintPortHabits& habits)
{
    return std::max<std::size_t>(habits.bytesPerSecond / kPaceSlicesPerSecond, 1);
}

// How many bytes a job may still take before the printer hangs up or vanishes.
std::size_t beforeHangUp(const PrintPortHabits& habits, std::size_t received)
{
    std::size_t limit = std::numeric_limits<std::size_t>::max();
    for (const auto& hangUp : {habits.closeAfter, habits.resetAfter, habits.vanishAfter})
        if (hangUp)
            limit = std::min(limit, *hangUp);
    return limit > received ? limit - received : 0;
}

// Makes the socket's close a reset. What the printer has read it has also
// acknowledged first: Linux holds back the acknowledgement of a job's last
// bytes for a moment, and a reset sent meanwhile would leave the client
// unable to tell that they arrived.
void resetOnClose(int socket)
{
    const int now = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_QUICKACK, &now, sizeof now);
    const linger abort{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

// From now on the system drops every segment that reaches the socket before
// TCP sees it: nothing is acknowledged, no window probe answered, and
// nothing leaves, as with a printer that is no longer there.
void goDeaf(int socket)
{
    sock_filter dropAll = BPF_STMT(BPF_RET | BPF_K, 0);
    const sock_fprog program{1, &dropAll};
    orThrow(::setsockopt(socket, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program), "SO_ATTACH_FILTER");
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
        return !loopbackSendersOnly_ || ipv4::isLoopback(socketAddress(address, port_).sin_addr);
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
        const std::size_t receiveBuffer = plan.habits.receiveBuffer;
        Listener& listener = listeners_[printer];
        if (listener.address == wanted && listener.receiveBuffer == receiveBuffer)
            continue;
        listener = {};
        if (wanted.empty())
            continue;
        try {
            listener = {wanted, receiveBuffer, listenAt(wanted, port_, receiveBuffer)};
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
        const auto now = Clock::now();
        std::optional<Clock::time_point> wakeAt;
        const auto wakeBy = [&wakeAt](Clock::time_point at) { wakeAt = wakeAt ? std::min(*wakeAt, at) : at; };
        watched.assign({{wake_.fd(), POLLIN, 0}});
        sources.assign({{Source::Wake, 0}});
        if (now >= listenersPausedUntil_) {
            for (std::size_t printer = 0; printer < listeners_.size(); ++printer) {
                if (listeners_[printer].socket) {
                    watched.push_back({listeners_[printer].socket.get(), POLLIN, 0});
                    sources.emplace_back(Source::Listener, printer);
                }
            }
        } else {
            wakeBy(listenersPausedUntil_);
        }
        // A stalled printer's connections are left out altogether: their data
        // waits in the socket, and the client's writes block once it is full.
        // A slow one's are left out until its pace allows the next slice.
        for (std::size_t index = 0; index < connections_.size(); ++index) {
            const Connection& connection = connections_[index];
            if (plans_[connection.printer].mode == PrintPort::Stall)
                continue;
            if (readable(connection, now) > 0) {
                watched.push_back({connection.socket.get(), POLLIN, 0});
                sources.emplace_back(Source::Connection, index);
            } else if (const auto next = nextPacedRead(connection)) {
                wakeBy(*next);
            }
        }
        int timeout = -1;
        if (wakeAt)
            timeout = int(std::max<std::chrono::milliseconds::rep>(
                std::chrono::ceil<std::chrono::milliseconds>(*wakeAt - now).count(), 0));
        ::poll(watched.data(), watched.size(), timeout);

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
        if (!socket) {
            // The connection waits in the backlog until a descriptor is free;
            // meanwhile the listener stays readable, so it rests.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                listenersPausedUntil_ = Clock::now() + kOutOfDescriptorsRest;
            if (errno == ECONNABORTED || errno == EINTR)
                continue;
            return;
        }
        if (loopbackSendersOnly_ && !ipv4::isLoopback(peer.sin_addr))
            continue;
        std::optional<JobRecorder> job;
        try {
            job.emplace(fleet_.startJob());
        } catch (const std::system_error&) {
            // No job file could be made: the connection is reset, so that a
            // sender with bytes still unacknowledged fails the job.
            resetOnClose(socket.get());
            continue;
        }
        connections_.push_back({printer, std::move(socket), std::move(*job), Clock::now()});
        Connection& connection = connections_.back();
        if (plans_[printer].habits.talksBack)
            talkBack(connection);
        if (beforeHangUp(plans_[printer].habits, 0) == 0)
            stopReading(connection);
    }
}

// How many bytes the printer takes from the connection now: its pace and its
// hang-up point allowing.
std::size_t PrintServer::readable(const Connection& connection, Clock::time_point now) const
{
    if (connection.ended || connection.vanished)
        return 0;
    const PrintPortHabits& habits = plans_[connection.printer].habits;
    std::size_t room = std::min(beforeHangUp(habits, connection.job.size()), buffer_.size());
    if (habits.bytesPerSecond > 0) {
        const auto elapsed = std::chrono::duration<double>(now - connection.opened).count();
        const auto allowed = static_cast<std::size_t>(elapsed * double(habits.bytesPerSecond));
        const std::size_t paced = allowed > connection.job.size() ? allowed - connection.job.size() : 0;
        room = std::min(room, paced >= paceSlice(habits) ? paced : 0);
    }
    return room;
}

std::optional<PrintServer::Clock::time_point> PrintServer::nextPacedRead(const Connection& connection) const
{
    const PrintPortHabits& habits = plans_[connection.printer].habits;
    if (connection.ended || connection.vanished || habits.bytesPerSecond == 0 || beforeHangUp(habits, connection.job.size()) == 0)
        return std::nullopt;
    const double due = double(connection.job.size() + paceSlice(habits)) / double(habits.bytesPerSecond);
    return connection.opened + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(due));
}

// A printer prints as the bytes come, so a connection reset midway still
// leaves what arrived as its job.
void PrintServer::readWaiting(Connection& connection)
{
    const PrintPortHabits& habits = plans_[connection.printer].habits;
    for (std::size_t room = readable(connection, Clock::now()); room > 0; room = readable(connection, Clock::now())) {
        const ssize_t length = ::recv(connection.socket.get(), buffer_.data(), room, 0);
        if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (length <= 0) {
            if (length == 0 && habits.resetsAtEnd)
                resetOnClose(connection.socket.get());
            fleet_.addJob(connection.printer, std::move(connection.job), length == 0 ? JobEnd::EndOfStream : JobEnd::Reset);
            connection.ended = true;
            return;
        }
        connection.job.append(buffer_.data(), static_cast<std::size_t>(length));
        connection.statusRequests.scan(buffer_.data(), static_cast<std::size_t>(length),
                                       [&](std::uint8_t n) { answerStatusRequest(connection, n); });
        connection.sinceStatus += static_cast<std::size_t>(length);
        if (habits.talksBack && connection.sinceStatus >= kTalkBackEvery) {
            connection.sinceStatus = 0;
            talkBack(connection);
        }
        if (beforeHangUp(habits, connection.job.size()) == 0) {
            stopReading(connection);
            return;
        }
    }
}

// Nobody may be reading: a report or answer that does not fit is dropped,
// as a printer's would be.
void PrintServer::talkBack(Connection& connection) const
{
    const auto report = printing::automaticStatusReport(fleet_.realTimeStatus(connection.printer));
    [[maybe_unused]] const auto sent
        = ::send(connection.socket.get(), report.data(), report.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

void PrintServer::answerStatusRequest(Connection& connection, std::uint8_t n) const
{
    if (!fleet_.answersStatus(connection.printer))
        return;
    const char answer = static_cast<char>(printing::statusAnswer(fleet_.realTimeStatus(connection.printer), n));
    [[maybe_unused]] const auto sent = ::send(connection.socket.get(), &answer, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
}

// The job has reached the first of the printer's limits: the printer
// vanishes, or else hangs up with a reset or a close.
void PrintServer::stopReading(Connection& connection)
{
    const PrintPortHabits& habits = plans_[connection.printer].habits;
    const std::size_t received = connection.job.size();
    if (habits.vanishAfter && received >= *habits.vanishAfter) {
        goDeaf(connection.socket.get());
        connection.vanished = true;
        return;
    }
    hangUp(connection, habits.resetAfter && received >= *habits.resetAfter);
}

void PrintServer::hangUp(Connection& connection, bool reset)
{
    if (reset)
        resetOnClose(connection.socket.get());
    fleet_.addJob(connection.printer, std::move(connection.job), JobEnd::HungUp);
    connection.socket = FileDescriptor();
    connection.ended = true;
}

} // namespace receiptnet::sim
