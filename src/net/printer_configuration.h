#pragma once

#include "net/control_channel.h"
#include "protocol/configuration_sequence.h"
#include "registry/printer_registry.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <vector>

namespace receiptnet::net {

/// How long a configuration waits, and how often it asks again.
struct ConfigurationTiming {
    // For each reply of the exchange: the clock starts again whenever the
    // record shows a new step awaited, so a printer repeating itself does
    // not extend it.
    std::chrono::milliseconds stepTimeout{3000};
    // A printer applying new TCP/IP settings restarts its network side; real
    // ones take a few seconds before they answer at the new address.
    std::chrono::milliseconds moveBound{15000};
    // Meanwhile the TCP/IP query goes to the new address this often: one
    // sent while the printer is still restarting is lost.
    std::chrono::milliseconds moveResend{250};
};

/// One printer's configuration on the network: the exchange carried over a
/// shared ControlChannel, followed through the record's progress alone, and
/// after a move, the printer asked at its new address until it answers there
/// or the bound passes. Driven by the event loop; several can run at once
/// over one channel, each for its own row.
class PrinterConfiguration : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Running,
        Configured,          // the exchange is over and the printer stayed where it was
        AnsweredThere,       // it moved and answered the TCP/IP query at its new address
        SilentThere,         // it moved and did not answer there within the bound
        StepTimedOut,        // no reply for a step within the step time-out
    };

    /// Starts the exchange for the row (see ControlChannel::configure, whose
    /// SocketError passes through). The registry is the channel's.
    PrinterConfiguration(ControlChannel& channel, PrinterRegistry& registry, std::size_t row,
                         std::vector<ByteString> changes, ConfigurationTiming timing = {}, QObject* parent = nullptr);

    Outcome outcome() const { return outcome_; }
    /// What was awaited when the outcome was settled: the step that timed out.
    const protocol::ConfigurationProgress& lastProgress() const { return progress_; }

signals:
    /// The outcome is settled; nothing more is sent for this printer.
    void finished();

private:
    void onRowChanged(std::size_t row);
    void askWhereItMoved();
    void finish(Outcome outcome);

    ControlChannel& channel_;
    PrinterRegistry& registry_;
    std::size_t row_;
    ConfigurationTiming timing_;
    Outcome outcome_ = Outcome::Running;
    protocol::ConfigurationProgress progress_;
    bool verifying_ = false;
    QTimer stepClock_;
    QTimer moveClock_;
    QTimer resendClock_;
};

} // namespace receiptnet::net
