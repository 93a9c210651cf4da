// SPDX-License-Identifier: Apache-2.0
#include "net/printer_configuration.h"

#include "net/socket_error.h"

namespace receiptnet::net {

using protocol::MoveCheck;

// The constructor sends the whole exchange through configure, then reads the record's progress as
// the baseline that later replies are compared with; sends_ starts at 1, counting that first send.
PrinterConfiguration::PrinterConfiguration(ControlChannel& channel, PrinterRegistry& registry, std::size_t row,
                                           std::vector<SettingChange> changes, ConfigurationTiming timing,
                                           QObject* parent)
    : QObject(parent)
    , channel_(channel)
    , registry_(registry)
    , row_(row)
    , timing_(timing)
{
    resendClock_.setSingleShot(true);
    moveClock_.setSingleShot(true);
    connect(&resendClock_, &QTimer::timeout, this, &PrinterConfiguration::onResendDue);
    connect(&moveClock_, &QTimer::timeout, this, [this] {
        // Never heard at the new address after a closing set that was never
        // acknowledged: most likely it never took it, and still answers
        // where it was.
        if (oldAddress_)
            registry_.setPrinterAddress(row_, *oldAddress_);
        finish(Outcome::SilentThere);
    });
    // This clock is not single-shot, so the query repeats every moveResend until finish stops it.
    connect(&moveResendClock_, &QTimer::timeout, this, &PrinterConfiguration::askWhereItMoved);
    connect(&channel_, &ControlChannel::printerChanged, this, &PrinterConfiguration::onRowChanged);
    channel_.configure(row_, std::move(changes));
    progress_ = protocol::configurationProgress(registry_.at(row_));
    resendClock_.start(timing_.resendAfter);
}

// Every datagram from the printer lands here, copies and strays included:
// only what the record now shows moves the configuration on.
void PrinterConfiguration::onRowChanged(std::size_t row)
{
    if (row != row_ || outcome_ != Outcome::Running)
        return;
    const TPrinterInfo& printer = registry_.at(row_);
    // Once the move is being checked, exchange progress no longer matters; only an answer to the
    // move check settles it.
    if (verifying_) {
        if (printer.moveCheck == MoveCheck::Answered)
            finish(Outcome::AnsweredThere);
        return;
    }
    const protocol::ConfigurationProgress now = protocol::configurationProgress(printer);
    // Only a new awaited step resets the send count and the resend clock. A duplicate reply leaves
    // both as they are.
    const bool newStep = now.awaited != progress_.awaited || now.change != progress_.change;
    progress_ = now;
    if (!now.over) {
        if (newStep) {
            sends_ = 1;
            resendClock_.start(timing_.resendAfter);
        }
        return;
    }
    // An exchange that ends without TCP/IP settings taken needs no move check.
    if (!now.tcpIpTaken)
        return finish(Outcome::Configured);
    verifyMove();
}

void PrinterConfiguration::onResendDue()
{
    if (outcome_ != Outcome::Running || verifying_)
        return;
    // With the defaults, sends go out at 0, 400, …, 2800 ms, and sends_ reaches 8. The timeout at
    // 3200 ms (stepBound) then gives the step up.
    if (sends_ < timing_.sendsPerStep) {
        ++sends_;
        channel_.sendAll(protocol::repeatStep(registry_.at(row_)));
        resendClock_.start(timing_.resendAfter);
        return;
    }
    protocol::ReplyEffects effects;
    // An address comes back only when the printer is to be looked for at its new address anyway;
    // in that case it is kept so the record can be restored.
    oldAddress_ = protocol::closeUnacknowledged(registry_, row_, effects);
    if (!oldAddress_)
        return finish(Outcome::StepGivenUp);
    channel_.sendAll(effects.sends);
    verifyMove();
}

void PrinterConfiguration::verifyMove()
{
    verifying_ = true;
    resendClock_.stop();
    moveClock_.start(timing_.moveBound);
    moveResendClock_.start(timing_.moveResend);
    channel_.sendAll({protocol::beginMoveCheck(registry_.at(row_))});
}

void PrinterConfiguration::askWhereItMoved()
{
    channel_.sendAll({protocol::moveCheckQuery(registry_.at(row_))});
}

void PrinterConfiguration::finish(Outcome outcome)
{
    // outcome_ leaves Running first, so later row changes and stale timeouts return early.
    outcome_ = outcome;
    resendClock_.stop();
    moveClock_.stop();
    moveResendClock_.stop();
    emit finished();
}

} // namespace receiptnet::net
