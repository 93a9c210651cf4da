// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "printing/raw_print_port.h"
#include "text/byte_string.h"
#include "text/ipv4_text.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

class QSocketNotifier;
class QTimer;

namespace receiptnet::net {

/// Sends print jobs to printers' raw print ports, one TCP connection per job.
///
/// Each job connects, writes its bytes unchanged until the system has taken
/// them all, and shuts the sending direction (the printer sees end-of-stream
/// right after the last byte). Whatever the printer sends back (status bytes,
/// for printers set to report them) is read and thrown away all along: left
/// unread, it would make the close reset the connection and lose the end of
/// the job. The socket is closed only once the printer has had every byte:
/// when it has acknowledged them all and closed its own side, or, for a
/// printer that keeps the connection open, once it has acknowledged them all
/// and then stayed quiet for the delivery patience. A job is reported sent
/// only then; anything less is a socket error.
///
/// Everything runs on the event loop of the thread that owns the sender, so
/// a slow or stalled printer never freezes a window. Jobs submitted meanwhile
/// wait their turn: they run one after another in submission order, never two
/// at once. A connect lasts until the system gives up, unless a connect
/// bound is set; the whole job, connect included, lasts at most the job
/// bound.
///
/// A printer that takes its bytes slowly is waiting, not gone, however long
/// it keeps its window closed, as long as its TCP answers: it acknowledges
/// bytes, or answers the system's window probes. Only a printer that leaves
/// what it is sent unanswered for the delivery patience has its job ended
/// (see printer_liveness.h).
///
/// A job whose every byte the printer has acknowledged is sent, whatever the
/// printer does with the connection afterwards: some printers reset it
/// instead of closing it once they hold the whole job. A job that ends any
/// other way, cut short, timed out or abandoned, has its connection closed
/// with a reset rather than an end of stream, so that the printer can tell
/// it from a whole job.
class PrintJobSender : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
public:
    /// Numbers the jobs, so that outcomes can be matched to submissions.
    using JobId = quint64;

    /// A job that abandon() cut short.
    struct CutJob {
        JobId id;
        std::size_t acknowledged; ///< bytes the printer had acknowledged
        std::size_t size;         ///< bytes in the whole job
    };

    /// How long the destructor lets the running job finish before cutting it.
    static constexpr std::chrono::milliseconds kShutdownBound{10000};
    /// How long a printer may leave its connection unanswered (no byte
    /// acknowledged, no window probe answered) before its job fails with
    /// socket error 10060. A printer that reads, however slowly, answers.
    static constexpr std::chrono::milliseconds kDefaultDeliveryPatience{30000};
    /// How long a whole job may take before it fails with socket error 10060
    /// (unless the printer has acknowledged every byte by then). A serial
    /// printer behind a network adapter reads about 1 KB/s, so 1 MiB takes
    /// some 17 minutes; the bound leaves it nearly as much again.
    static constexpr std::chrono::milliseconds kDefaultJobBound{std::chrono::minutes(30)};

    /// An idle sender with no socket.
    explicit PrintJobSender(QObject* parent = nullptr);
    /// Drops the waiting jobs and finishes the running one, blocking for at
    /// most kShutdownBound (see finishForShutdown); outcomes are no longer
    /// signalled, since their receivers may be gone already.
    ~PrintJobSender() override;

    /// Queues a job for the printer at host (dotted IPv4) and port; it starts
    /// from the event loop once the jobs before it have ended. An empty job
    /// still connects and closes. Throws std::invalid_argument for a host
    /// that is not a dotted address.
    JobId submit(const std::string& host, ByteString job, std::uint16_t port = printing::kRawPrintPort);

    /// For an owner about to go away: drops the jobs not yet started and
    /// finishes the running one, blocking the calling thread (without the
    /// event loop) for at most bound. A job still unfinished then is reported
    /// failed with socket error 10053 and its connection reset. Returns true
    /// when no job was cut short. The sender stays usable afterwards.
    bool finishForShutdown(std::chrono::milliseconds bound);

    /// Drops the jobs not yet started and ends the running one at once: a job
    /// the printer has acknowledged whole ends as sent, anything less is cut
    /// and its connection reset. Nothing is signalled: the caller asked for
    /// it, and is told what was cut.
    std::optional<CutJob> abandon();

    /// Overrides kDefaultDeliveryPatience, from the next job on.
    void setDeliveryPatience(std::chrono::milliseconds patience) { patience_ = patience; }
    /// How long a connect may take before the job fails with socket error
    /// 10060; nullopt (the default) leaves it to the system. From the next
    /// job on.
    void setConnectBound(std::optional<std::chrono::milliseconds> bound) { connectBound_ = bound; }
    /// Overrides kDefaultJobBound, from the next job on.
    void setJobBound(std::chrono::milliseconds bound) { jobBound_ = bound; }

    /// True while a job runs or waits.
    bool isBusy() const { return current_.has_value() || !queue_.empty(); }

signals:
    /// The printer has had every byte of the job and the connection is closed.
    void jobSent(quint64 job, qint64 bytes);
    /// The job failed; message is what to show the user ("Erreur de socket #
    /// 10061\r\nConnexion refusée.", ...). The sender holds no socket after.
    void jobFailed(quint64 job, const QString& message);
    /// isBusy() changed: a print button may be enabled again, or not.
    void busyChanged(bool busy);

private:
    using Clock = std::chrono::steady_clock;

    struct Job {
        JobId id;
        ipv4::Bytes address;
        std::uint16_t port;
        ByteString bytes;
    };
    enum class Phase { Connecting, Writing, Delivering };

    void scheduleNextJob();
    void startNextJob();
    void connectSocket();
    void pump(bool writable);
    bool advance(bool writable);
    bool writeRemaining();
    bool delivered();
    bool printerSilent();
    std::size_t acknowledgedBytes() const;
    bool acknowledgedWhole() const;
    void discardIncoming();
    void throwPendingError() const;
    void noteProgress();
    void watch();
    void closeSocket(bool reset);
    void endConnection(bool delivered);
    void finishJob(const std::optional<QString>& failure);
    void announceBusy();

    std::deque<Job> queue_;
    std::optional<Job> current_;
    Phase phase_ = Phase::Connecting;
    std::size_t written_ = 0;
    bool peerClosed_ = false;
    bool waitingWritable_ = false;
    int unacknowledged_ = 0;
    std::chrono::milliseconds deliveryPoll_{1}; // the next look at the acknowledgements, while awaiting them
    Clock::time_point lastProgress_;
    Clock::time_point lastHeard_;
    Clock::time_point jobDeadline_;
    std::chrono::milliseconds patience_ = kDefaultDeliveryPatience;
    std::optional<std::chrono::milliseconds> connectBound_;
    std::chrono::milliseconds jobBound_ = kDefaultJobBound;
    int fd_ = -1;
    QPointer<QSocketNotifier> writable_;
    QPointer<QSocketNotifier> readable_;
    QTimer* tick_;
    JobId nextId_ = 1;
    bool announcedBusy_ = false;
};

} // namespace receiptnet::net
