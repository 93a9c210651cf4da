// SPDX-License-Identifier: Apache-2.0
#include "net/print_job_sender.h"

#include "net/printer_liveness.h"
#include "net/socket_error.h"
#include "text/ipv4_text.h"

#include <QSocketNotifier>
#include <QTimer>

#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

namespace receiptnet::net {
namespace {

// The failures that are not a socket call's error number, as the user sees
// them; French in every interface language, like the socket errors.
const char* const kAlreadyConnected = "Déjà connecté.";
const char* const kCannotAllocateSocket = "Impossible d'allouer le socket.";
const char* const kClosedGracefully = "La connexion s'est terminée proprement.";

// The failures the sender decides on itself: a job cut short at shutdown is
// WSAECONNABORTED; no connection within the bound, a printer silent for the
// whole patience, or a job past its bound, WSAETIMEDOUT.

// Acknowledgements raise no event, so while the last bytes travel the send
// queue is looked at this often; each look that finds nothing new doubles
// the wait up to the slower pace, since a printer reading 1 KB/s may take
// minutes over the tail of a job, and a thousand looks a second for all
// that while would be a core's work for nothing. Otherwise only the patience
// and the bounds are checked, at the slower pace.
constexpr auto kDeliveryPollInterval = std::chrono::milliseconds(1);
constexpr auto kWritingPollInterval = std::chrono::milliseconds(100);
// What one round reads of a printer that talks without pause, so that it
// cannot keep the event loop to itself.
constexpr std::size_t kDiscardPerRound = 256 * 1024;

// A closed window is probed at least this many times within the patience
// where the system lets the spacing be capped, so that a printer that has
// vanished is found out soon after the patience.
constexpr int kProbesPerPatience = 4;

} // namespace

PrintJobSender::PrintJobSender(QObject* parent)
    : QObject(parent)
    , tick_(new QTimer(this))
{
    connect(tick_, &QTimer::timeout, this, [this] { pump(false); });
}

PrintJobSender::~PrintJobSender()
{
    // Slots connected without a context object may belong to what is being
    // torn down around us; the job is finished all the same.
    blockSignals(true);
    finishForShutdown(kShutdownBound);
}

PrintJobSender::JobId PrintJobSender::submit(const std::string& host, ByteString job, std::uint16_t port)
{
    const auto address = ipv4::parse(host);
    if (!address)
        throw std::invalid_argument("PrintJobSender: not a dotted IPv4 address: " + host);
    const JobId id = nextId_++;
    queue_.push_back({id, *address, port, std::move(job)});
    announceBusy();
    scheduleNextJob();
    return id;
}

bool PrintJobSender::finishForShutdown(std::chrono::milliseconds bound)
{
    queue_.clear();
    const auto deadline = Clock::now() + bound;
    while (current_) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            finishJob(QString::fromStdString(socketErrorMessage(WSAECONNABORTED)));
            return false;
        }
        const bool reading = phase_ != Phase::Connecting && !peerClosed_;
        pollfd wait{fd_, short((waitingWritable_ ? POLLOUT : 0) | (reading ? POLLIN : 0)), 0};
        ::poll(&wait, 1, int(std::min(left, std::chrono::ceil<std::chrono::milliseconds>(kDeliveryPollInterval)).count()));
        pump((wait.revents & (POLLOUT | POLLERR | POLLHUP)) != 0);
    }
    announceBusy();
    return true;
}

std::optional<PrintJobSender::CutJob> PrintJobSender::abandon()
{
    queue_.clear();
    std::optional<CutJob> cut;
    if (current_) {
        const bool whole = acknowledgedWhole();
        if (!whole)
            cut = CutJob{current_->id, acknowledgedBytes(), current_->bytes.size()};
        endConnection(whole);
        current_.reset();
    }
    announceBusy();
    return cut;
}

// Jobs always start from the event loop, never inside submit() or inside an
// outcome signal, so every outcome reaches slots connected after submit()
// and no slot is re-entered by the next job.
void PrintJobSender::scheduleNextJob()
{
    QMetaObject::invokeMethod(this, &PrintJobSender::startNextJob, Qt::QueuedConnection);
}

void PrintJobSender::startNextJob()
{
    if (current_ || queue_.empty())
        return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    phase_ = Phase::Connecting;
    written_ = 0;
    peerClosed_ = false;
    unacknowledged_ = 0;
    jobDeadline_ = Clock::now() + jobBound_;
    try {
        connectSocket();
    } catch (const NetworkError& error) {
        finishJob(QString::fromUtf8(error.what()));
    }
}

void PrintJobSender::connectSocket()
{
    // Every job ends with the socket closed, so this cannot happen while
    // jobs are queued; it guards against a socket ever being leaked into the
    // next job.
    if (fd_ >= 0)
        throw NetworkError(kAlreadyConnected);
    // No bind: the system picks the local address and port at connect.
    // Nagle stays on; the job is written in as few sends as the system takes.
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        throw NetworkError(kCannotAllocateSocket);
    const sockaddr_in peer = ipv4::socketAddress(current_->address, current_->port);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) < 0 && errno != EINPROGRESS)
        throw socketErrorFromErrno(errno);
    // Connected at once or not, the outcome is read when it turns writable.
    waitingWritable_ = true;
    noteProgress();
    watch();
}

// One round of the running job, from an event of its socket or a tick.
void PrintJobSender::pump(bool writable)
{
    if (!current_)
        return;
    try {
        if (advance(writable))
            finishJob(std::nullopt);
        else
            watch();
    } catch (const SocketError& error) {
        // A printer that holds the whole job may reset the connection rather
        // than close it; the job is delivered all the same.
        if (error.number() == WSAECONNRESET && acknowledgedWhole())
            finishJob(std::nullopt);
        else
            finishJob(QString::fromUtf8(error.what()));
    } catch (const NetworkError& error) {
        finishJob(QString::fromUtf8(error.what()));
    }
}

// Takes the job as far as the socket lets it without waiting; true once the
// printer has had it all.
bool PrintJobSender::advance(bool writable)
{
    if (Clock::now() >= jobDeadline_) {
        if (acknowledgedWhole())
            return true;
        throw SocketError(WSAETIMEDOUT);
    }
    if (phase_ == Phase::Connecting) {
        if (!writable) {
            if (connectBound_ && Clock::now() - lastProgress_ >= *connectBound_)
                throw SocketError(WSAETIMEDOUT);
            return false;
        }
        throwPendingError();
        phase_ = Phase::Writing;
        noteProgress();
        lastHeard_ = lastProgress_;
        // Only now: capped, the spacing would shorten the system's own
        // retries of the connect too.
        capProbeSpacing(fd_, patience_ / kProbesPerPatience);
    }
    discardIncoming();
    if (phase_ == Phase::Writing) {
        if (!writeRemaining())
            return false;
        // The printer takes end-of-stream as the end of the job. A shutdown
        // that finds no connection any more means the printer reset it
        // after the last write was taken.
        if (::shutdown(fd_, SHUT_WR) < 0) {
            const int failure = errno;
            throwPendingError();
            throw socketErrorFromErrno(failure == ENOTCONN ? ECONNRESET : failure);
        }
        phase_ = Phase::Delivering;
        unacknowledged_ = -1;
        noteProgress();
    }
    return delivered();
}

// False while the system takes no more for now.
bool PrintJobSender::writeRemaining()
{
    const ByteString& bytes = current_->bytes;
    waitingWritable_ = false;
    while (written_ < bytes.size()) {
        // MSG_NOSIGNAL: a printer that hangs up must fail the job, not kill
        // the program with SIGPIPE. A write into a connection the printer has
        // reset fails with ECONNRESET or EPIPE, both the reset's 10054.
        const ssize_t sent = ::send(fd_, bytes.data() + written_, bytes.size() - written_, MSG_NOSIGNAL);
        if (sent > 0) {
            written_ += std::size_t(sent);
            noteProgress();
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (printerSilent())
                throw SocketError(WSAETIMEDOUT);
            waitingWritable_ = true;
            return false;
        }
        if (sent == 0)
            throw NetworkError(kClosedGracefully);
        throw socketErrorFromErrno(errno);
    }
    return true;
}

// After the end of the stream: the bytes (and the end itself) still
// unacknowledged are what the system could yet lose on a close.
bool PrintJobSender::delivered()
{
    // Once the printer's end of stream has been read nothing reads the
    // socket any more; a reset after it shows only as the socket's error.
    throwPendingError();
    int unacknowledged = 0;
    if (::ioctl(fd_, SIOCOUTQ, &unacknowledged) < 0)
        throw socketErrorFromErrno(errno);
    if (unacknowledged_ < 0 || unacknowledged < unacknowledged_) {
        noteProgress();
        deliveryPoll_ = kDeliveryPollInterval;
    } else {
        deliveryPoll_ = std::min(deliveryPoll_ * 2, kWritingPollInterval);
    }
    unacknowledged_ = unacknowledged;
    if (unacknowledged == 0 && peerClosed_)
        return true;
    // Everything acknowledged by a printer that keeps the connection open:
    // its system holds the job, and closing after the patience loses nothing.
    if (unacknowledged == 0)
        return Clock::now() - lastProgress_ >= patience_;
    if (printerSilent())
        throw SocketError(WSAETIMEDOUT);
    return false;
}

// True once the printer has answered nothing for the whole patience. Bytes
// taken or acknowledged count as an answer; so do its answers to window
// probes, which are all a printer with a closed window gives.
bool PrintJobSender::printerSilent()
{
    const auto now = Clock::now();
    if (const auto look = lookAtConnection(fd_))
        lastHeard_ = lastHeardFrom(*look, lastHeard_, now);
    return now - std::max(lastHeard_, lastProgress_) >= patience_;
}

// What the printer has acknowledged of the job. The send queue holds what it
// has not, and the end of stream once it is sent, which is no byte of the
// job. A connection the printer has reset still answers this.
std::size_t PrintJobSender::acknowledgedBytes() const
{
    if (phase_ == Phase::Connecting)
        return 0;
    int queued = 0;
    if (::ioctl(fd_, SIOCOUTQ, &queued) < 0)
        return 0;
    if (phase_ == Phase::Delivering)
        queued = std::max(queued - 1, 0);
    return written_ - std::min(std::size_t(queued), written_);
}

bool PrintJobSender::acknowledgedWhole() const
{
    return current_ && phase_ != Phase::Connecting && written_ == current_->bytes.size()
           && acknowledgedBytes() == written_;
}

void PrintJobSender::throwPendingError() const
{
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) < 0)
        error = errno;
    if (error != 0)
        throw socketErrorFromErrno(error);
}

// Reads whatever the printer sent and forgets it; notes the printer's end of
// stream, and fails the job on a reset.
void PrintJobSender::discardIncoming()
{
    if (peerClosed_)
        return;
    std::array<char, 16 * 1024> scrap;
    for (std::size_t taken = 0; taken < kDiscardPerRound;) {
        const ssize_t got = ::recv(fd_, scrap.data(), scrap.size(), MSG_DONTWAIT);
        if (got > 0) {
            taken += std::size_t(got);
            continue;
        }
        if (got == 0) {
            peerClosed_ = true;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        throw socketErrorFromErrno(errno);
    }
}

void PrintJobSender::noteProgress()
{
    lastProgress_ = Clock::now();
}

// Watches what the running job waits for: the socket turning writable while
// bytes wait to be taken, its incoming bytes until the printer closes its
// side, and a tick for the patience and the acknowledgements.
void PrintJobSender::watch()
{
    if (!writable_) {
        writable_ = new QSocketNotifier(qintptr(fd_), QSocketNotifier::Write, this);
        connect(writable_, &QSocketNotifier::activated, this, [this] { pump(true); });
        readable_ = new QSocketNotifier(qintptr(fd_), QSocketNotifier::Read, this);
        connect(readable_, &QSocketNotifier::activated, this, [this] { pump(false); });
    }
    writable_->setEnabled(waitingWritable_);
    readable_->setEnabled(phase_ != Phase::Connecting && !peerClosed_);
    // The system reports the connect's outcome as an event, and once all is
    // acknowledged the printer's close comes as a read event: only the
    // patience and the bounds are left to watch.
    const bool awaitingAcks = phase_ == Phase::Delivering && unacknowledged_ != 0;
    const auto interval = awaitingAcks ? deliveryPoll_ : kWritingPollInterval;
    if (!tick_->isActive() || tick_->intervalAsDuration() != interval)
        tick_->start(interval);
}

void PrintJobSender::closeSocket(bool reset)
{
    tick_->stop();
    // The notifiers may be the ones whose signal is running now, so they go
    // later; disabled, they no longer watch the descriptor closed below.
    for (QPointer<QSocketNotifier>* notifier : {&writable_, &readable_}) {
        if (*notifier) {
            (*notifier)->setEnabled(false);
            (*notifier)->deleteLater();
            notifier->clear();
        }
    }
    if (fd_ >= 0) {
        if (reset) {
            const linger abort{1, 0}; // the close sends a reset, not an end of stream
            ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        ::close(fd_);
        fd_ = -1;
    }
}

// A delivered job's connection ends in order: what the printer sent last goes
// first, since unread bytes would make the close a reset. Any other job is
// reset, so that the printer does not take the bytes it got for a whole job
// and print them as one.
void PrintJobSender::endConnection(bool delivered)
{
    if (delivered && fd_ >= 0 && phase_ != Phase::Connecting) {
        try {
            discardIncoming();
        } catch (const NetworkError&) {
        }
    }
    closeSocket(!delivered);
}

void PrintJobSender::finishJob(const std::optional<QString>& failure)
{
    endConnection(!failure);
    const Job job = std::move(*current_);
    current_.reset();
    if (failure)
        emit jobFailed(job.id, *failure);
    else
        emit jobSent(job.id, qint64(job.bytes.size()));
    scheduleNextJob();
    announceBusy();
}

void PrintJobSender::announceBusy()
{
    if (isBusy() == announcedBusy_)
        return;
    announcedBusy_ = isBusy();
    emit busyChanged(announcedBusy_);
}

} // namespace receiptnet::net
