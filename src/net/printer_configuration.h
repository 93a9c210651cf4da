// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "net/control_channel.h"
#include "protocol/configuration_sequence.h"
#include "registry/printer_registry.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace receiptnet::net {

/// How long a configuration waits, and how often it asks again.
struct ConfigurationTiming {
    // A step whose reply has not come within this is sent again, the same
    // datagrams to the same address: on Wi-Fi a fifth of them may be lost
    // each way. A printer answers within milliseconds.
    std::chrono::milliseconds resendAfter{400};
    // Sends of one step in all before it is given up. At a fifth lost each
    // way a try fails 36 times in 100; eight in a row 3 times in 100,000.
    int sendsPerStep = 8;
    // A printer applying new TCP/IP settings restarts its network side; real
    // ones take a few seconds before they answer at the new address.
    std::chrono::milliseconds moveBound{15000};
    // Meanwhile the TCP/IP query goes to the new address this often: one
    // sent while the printer is still restarting is lost.
    std::chrono::milliseconds moveResend{250};

    /// How long a step may wait for its reply before it is given up.
    std::chrono::milliseconds stepBound() const { return resendAfter * sendsPerStep; }
    /// The bound on a whole exchange of so many changes: the mode query,
    /// three mode sets, the changes and the closing mode set, each at most
    /// stepBound, and after TCP/IP settings the move's bound.
    std::chrono::milliseconds exchangeBound(std::size_t changes, bool tcpIp) const
    {
        return stepBound() * static_cast<int>(5 + changes) + (tcpIp ? moveBound : std::chrono::milliseconds{});
    }
};

/// One printer's configuration on the network, for the window and the
/// command line alike: the exchange carried over a shared ControlChannel,
/// each step sent again while its reply is late, and after a move the
/// printer asked at its new address until it answers there or the bound
/// passes. Driven by the event loop; several can run at once over one
/// channel, each for its own row.
class PrinterConfiguration : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Running,
        Configured,    // the exchange is over and the printer stayed where it was
        AnsweredThere, // it took new TCP/IP settings and answered the TCP/IP query at its address
        SilentThere,   // it took new TCP/IP settings and did not answer there within the bound
        StepGivenUp,   // a step got no reply after every send
    };

    /// Starts the exchange for the row (see ControlChannel::configure, whose
    /// SocketError passes through). The registry is the channel's.
    PrinterConfiguration(ControlChannel& channel, PrinterRegistry& registry, std::size_t row,
                         std::vector<SettingChange> changes, ConfigurationTiming timing = {}, QObject* parent = nullptr);

    std::size_t row() const { return row_; }
    Outcome outcome() const { return outcome_; }
    /// What was awaited when the outcome was settled: the step given up.
    const protocol::ConfigurationProgress& lastProgress() const { return progress_; }
    /// The closing mode set was never acknowledged: the printer was looked
    /// for at its new address all the same. With SilentThere the record is
    /// back at the address it answered from before.
    bool closingUnacknowledged() const { return oldAddress_.has_value(); }
    /// The printer took new TCP/IP settings that put it at another address,
    /// where the record now lists it (as against new settings at the same
    /// address, or none).
    bool addressChanged() const { return protocol::configurationProgress(registry_.at(row_)).addressChanged; }

signals:
    /// The outcome is settled; nothing more is sent for this printer.
    void finished();

private:
    void onRowChanged(std::size_t row);
    void onResendDue();
    void verifyMove();
    void askWhereItMoved();
    void finish(Outcome outcome);

    ControlChannel& channel_;
    PrinterRegistry& registry_;
    std::size_t row_;
    ConfigurationTiming timing_;
    Outcome outcome_ = Outcome::Running;
    protocol::ConfigurationProgress progress_;
    int sends_ = 1; // of the step awaited
    bool verifying_ = false;
    std::optional<std::string> oldAddress_;
    QTimer resendClock_;
    QTimer moveClock_;
    QTimer moveResendClock_;
};

} // namespace receiptnet::net
