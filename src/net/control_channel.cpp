#include "net/control_channel.h"

#include "net/socket_error.h"
#include "protocol/configuration_sequence.h"
#include "protocol/datagram_builder.h"
#include "protocol/received_datagram.h"
#include "protocol/reply_handler.h"

namespace receiptnet::net {

ControlChannel::ControlChannel(PrinterRegistry& registry, QObject* parent, int receiveBufferBytes)
    : QObject(parent)
    , registry_(registry)
    , endpoint_(this, receiveBufferBytes)
{
    endpoint_.setHandler([this](const IncomingDatagram& datagram) { onDatagram(datagram); });
}

void ControlChannel::search(const std::string& localAddress)
{
    endpoint_.close();
    endpoint_.setBindAddress(localAddress);
    endpoint_.broadcast(protocol::buildProbe(), protocol::kControlPort);
}

void ControlChannel::configure(std::size_t row, std::vector<ByteString> changes)
{
    TPrinterInfo& printer = registry_.at(row);
    // Rebinding drops the socket and with it every reply still on its way
    // to the old port: another printer's sequence would wait for ever. So
    // the socket is kept when it is bound where the exchange must run.
    if (!endpoint_.isOpen() || endpoint_.bindAddress() != printer.LocalIP) {
        endpoint_.close();
        endpoint_.setBindAddress(printer.LocalIP);
    }
    const protocol::OutgoingDatagram query = protocol::startConfiguration(printer, std::move(changes));
    endpoint_.send(query.bytes, query.address, query.port);
}

std::size_t ControlChannel::dropWaitingRefusals()
{
    return endpoint_.dropQueued([](const IncomingDatagram& datagram) {
        return protocol::ReceivedDatagram(asBytes(datagram.bytes)).acceptance() == protocol::Acceptance::ProtocolError;
    });
}

void ControlChannel::onDatagram(const IncomingDatagram& datagram)
{
    carryOut(protocol::handleReply(registry_, asBytes(datagram.bytes), datagram.senderAddress,
                                   endpoint_.bindAddress()));
}

void ControlChannel::carryOut(const protocol::ReplyEffects& effects)
{
    for (const auto& out : effects.sends) {
        try {
            endpoint_.post(out.bytes, out.address, out.port);
        } catch (const SocketError&) {
            // A follow-up that cannot leave is lost like one that is never
            // answered: that printer's chain stops, every other goes on.
        }
    }
    if (effects.protocolError)
        emit protocolError();
    if (effects.changedRow && effects.chainLink)
        emit linkStored(*effects.changedRow, effects.chainLink->answers);
    if (effects.changedRow)
        emit(effects.rowAdded ? printerAdded(*effects.changedRow) : printerChanged(*effects.changedRow));
}

} // namespace receiptnet::net
