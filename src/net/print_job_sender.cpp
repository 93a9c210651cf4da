#include "net/print_job_sender.h"

#include "net/socket_error.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace receiptnet::net {
namespace {

// The failures that are not a socket call's error number, as the user sees
// them; French in every interface language, like the socket errors.
const char* const kAlreadyConnected = "Déjà connecté.";
const char* const kCannotAllocateSocket = "Impossible d'allouer le socket.";
const char* const kClosedGracefully = "La connexion s'est terminée proprement.";

std::optional<std::uint32_t> parseDottedAddress(const std::string& text)
{
    in_addr address{};
    if (::inet_pton(AF_INET, text.c_str(), &address) != 1)
        return std::nullopt;
    return address.s_addr;
}

} // namespace

PrintJobSender::PrintJobSender(QObject* parent)
    : QObject(parent)
{
}

PrintJobSender::~PrintJobSender()
{
    closeSocket();
}

bool PrintJobSender::isDottedAddress(const std::string& text)
{
    return parseDottedAddress(text).has_value();
}

PrintJobSender::JobId PrintJobSender::submit(const std::string& host, ByteString job, std::uint16_t port)
{
    const auto address = parseDottedAddress(host);
    if (!address)
        throw std::invalid_argument("PrintJobSender: not a dotted IPv4 address: " + host);
    const JobId id = nextId_++;
    queue_.push_back({id, *address, port, std::move(job)});
    announceBusy();
    scheduleNextJob();
    return id;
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
    written_ = 0;
    connected_ = false;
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
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = current_->address;
    peer.sin_port = htons(current_->port);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
        connected_ = true;
        writeRemaining();
        return;
    }
    if (errno != EINPROGRESS)
        throw socketErrorFromErrno(errno);
    watchWritable();
}

void PrintJobSender::onWritable()
{
    try {
        if (!connected_) {
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) < 0)
                error = errno;
            if (error != 0)
                throw socketErrorFromErrno(error);
            connected_ = true;
        }
        writeRemaining();
    } catch (const NetworkError& error) {
        finishJob(QString::fromUtf8(error.what()));
    }
}

void PrintJobSender::writeRemaining()
{
    const ByteString& bytes = current_->bytes;
    while (written_ < bytes.size()) {
        // MSG_NOSIGNAL: a printer that hangs up must fail the job, not kill
        // the program with SIGPIPE.
        const ssize_t sent = ::send(fd_, bytes.data() + written_, bytes.size() - written_, MSG_NOSIGNAL);
        if (sent > 0) {
            written_ += std::size_t(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            watchWritable();
            return;
        }
        // The printer closed its end before taking the whole job.
        if (sent == 0 || errno == EPIPE)
            throw NetworkError(kClosedGracefully);
        throw socketErrorFromErrno(errno);
    }
    // The printer takes end-of-stream as the end of the job. A failed
    // shutdown changes nothing: the system already holds every byte and
    // delivers them after close() (no linger is set).
    ::shutdown(fd_, SHUT_WR);
    finishJob(std::nullopt);
}

void PrintJobSender::watchWritable()
{
    if (!writable_) {
        writable_ = new QSocketNotifier(qintptr(fd_), QSocketNotifier::Write, this);
        connect(writable_, &QSocketNotifier::activated, this, &PrintJobSender::onWritable);
    }
    writable_->setEnabled(true);
}

void PrintJobSender::closeSocket()
{
    // The notifier may be the one whose signal is running now, so it goes
    // later; disabled, it no longer watches the descriptor closed below.
    if (writable_) {
        writable_->setEnabled(false);
        writable_->deleteLater();
        writable_.clear();
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void PrintJobSender::finishJob(const std::optional<QString>& failure)
{
    closeSocket();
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
