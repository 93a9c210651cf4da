#include "net/printer_configuration.h"

#include "net/socket_error.h"
#include "protocol/datagram_builder.h"

namespace receiptnet::net {

PrinterConfiguration::PrinterConfiguration(ControlChannel& channel, PrinterRegistry& registry, std::size_t row,
                                           std::vector<ByteString> changes, ConfigurationTiming timing,
                                           QObject* parent)
    : QObject(parent)
    , channel_(channel)
    , registry_(registry)
    , row_(row)
    , timing_(timing)
{
    stepClock_.setSingleShot(true);
    moveClock_.setSingleShot(true);
    connect(&stepClock_, &QTimer::timeout, this, [this] { finish(Outcome::StepTimedOut); });
    connect(&moveClock_, &QTimer::timeout, this, [this] { finish(Outcome::SilentThere); });
    connect(&resendClock_, &QTimer::timeout, this, &PrinterConfiguration::askWhereItMoved);
    connect(&channel_, &ControlChannel::printerChanged, this, &PrinterConfiguration::onRowChanged);
    channel_.configure(row_, std::move(changes));
    progress_ = protocol::configurationProgress(registry_.at(row_));
    stepClock_.start(timing_.stepTimeout);
}

// Every datagram from the printer lands here, copies and strays included:
// only what the record now shows moves the configuration on.
void PrinterConfiguration::onRowChanged(std::size_t row)
{
    if (row != row_ || outcome_ != Outcome::Running)
        return;
    const TPrinterInfo& printer = registry_.at(row_);
    if (verifying_) {
        if (!printer.IPAddress.empty())
            finish(Outcome::AnsweredThere);
        return;
    }
    const protocol::ConfigurationProgress now = protocol::configurationProgress(printer);
    const bool newStep = now.awaited != progress_.awaited || now.change != progress_.change;
    progress_ = now;
    if (!now.over) {
        if (newStep)
            stepClock_.start(timing_.stepTimeout);
        return;
    }
    if (!now.moved)
        return finish(Outcome::Configured);

    // What the acknowledgement of the TCP/IP set said is forgotten, so that
    // only an answer from the new address fills these fields again.
    TPrinterInfo& moved = registry_.at(row_);
    moved.IPFlags = 0;
    moved.IPAddress.clear();
    moved.SubnetMask.clear();
    moved.Gateway.clear();
    verifying_ = true;
    stepClock_.stop();
    moveClock_.start(timing_.moveBound);
    resendClock_.start(timing_.moveResend);
    askWhereItMoved();
}

void PrinterConfiguration::askWhereItMoved()
{
    try {
        channel_.endpoint().send(protocol::BuildQuery(protocol::cmdTcpIp), registry_.at(row_).IP,
                                 protocol::kControlPort);
    } catch (const SocketError&) {
        // Lost like a query the network drops; the next one may get through.
    }
}

void PrinterConfiguration::finish(Outcome outcome)
{
    outcome_ = outcome;
    stepClock_.stop();
    moveClock_.stop();
    resendClock_.stop();
    emit finished();
}

} // namespace receiptnet::net
