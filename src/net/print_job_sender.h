#pragma once

#include "printing/raw_print_port.h"
#include "text/byte_string.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

class QSocketNotifier;

namespace receiptnet::net {

/// Sends print jobs to printers' raw print ports, one TCP connection per job.
///
/// Each job connects, writes its bytes unchanged until the system has taken
/// them all, shuts the sending direction (the printer sees end-of-stream
/// right after the last byte) and closes; nothing is ever read. Everything
/// runs on the event loop of the thread that owns the sender, so a slow or
/// stalled printer never freezes a window. Jobs submitted meanwhile wait
/// their turn: they run one after another in submission order, never two at
/// once. There is no time-out of its own: a connect lasts until the system
/// gives up.
class PrintJobSender : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
public:
    /// Numbers the jobs, so that outcomes can be matched to submissions.
    using JobId = quint64;

    /// An idle sender with no socket.
    explicit PrintJobSender(QObject* parent = nullptr);
    /// Drops the waiting jobs and closes the socket of the running one.
    ~PrintJobSender() override;

    /// Whether text is a dotted IPv4 address ("192.168.1.50"), the only form
    /// of host the sender takes; it never looks names up.
    static bool isDottedAddress(const std::string& text);

    /// Queues a job for the printer at host (dotted IPv4) and port; it starts
    /// from the event loop once the jobs before it have ended. An empty job
    /// still connects and closes. Throws std::invalid_argument for a host
    /// that is not a dotted address.
    JobId submit(const std::string& host, ByteString job, std::uint16_t port = printing::kRawPrintPort);

    /// True while a job runs or waits.
    bool isBusy() const { return current_.has_value() || !queue_.empty(); }

signals:
    /// The job's bytes were all accepted and the connection closed.
    void jobSent(quint64 job, qint64 bytes);
    /// The job failed; message is what to show the user ("Erreur de socket #
    /// 10061\r\nConnexion refusée.", ...). The sender holds no socket after.
    void jobFailed(quint64 job, const QString& message);
    /// isBusy() changed: a print button may be enabled again, or not.
    void busyChanged(bool busy);

private:
    struct Job {
        JobId id;
        std::uint32_t address; // network byte order
        std::uint16_t port;
        ByteString bytes;
    };

    void scheduleNextJob();
    void startNextJob();
    void connectSocket();
    void onWritable();
    void writeRemaining();
    void watchWritable();
    void closeSocket();
    void finishJob(const std::optional<QString>& failure);
    void announceBusy();

    std::deque<Job> queue_;
    std::optional<Job> current_;
    std::size_t written_ = 0;
    bool connected_ = false;
    int fd_ = -1;
    QPointer<QSocketNotifier> writable_;
    JobId nextId_ = 1;
    bool announcedBusy_ = false;
};

} // namespace receiptnet::net
