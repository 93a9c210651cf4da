#pragma once

#include "net/udp_endpoint.h"
#include "protocol/datagram_format.h"
#include "registry/printer_registry.h"

#include <QObject>

#include <cstddef>
#include <string>
#include <vector>

namespace receiptnet::protocol {
struct ReplyEffects;
}

namespace receiptnet::net {

/// The control protocol on the network: the one UDP endpoint, with every
/// datagram that reaches it run through the reply handler against the
/// registry, and the handler's follow-ups sent. Lives on the UI thread.
class ControlChannel : public QObject {
    Q_OBJECT
public:
    explicit ControlChannel(PrinterRegistry& registry, QObject* parent = nullptr,
                            int receiveBufferBytes = kDefaultReceiveBufferBytes);

    /// Closes the endpoint, binds it to localAddress (empty: all interfaces)
    /// and broadcasts the probe. Printers found earlier stay listed. Throws
    /// SocketError when the address cannot be bound or the probe not sent.
    void search(const std::string& localAddress);

    /// Starts carrying set datagrams to the printer of a row: rebinds the
    /// endpoint to the interface the printer was found through (unless it is
    /// open there already) and asks the printer for its mode datagram; its
    /// replies carry the rest. Throws
    /// SocketError when that interface is gone or the query cannot be sent
    /// (the record has been prepared all the same).
    void configure(std::size_t row, std::vector<ByteString> changes);

    /// Takes the refusals (replies with a non-zero status) out of the
    /// datagrams still waiting for the reply handler; returns how many.
    std::size_t dropWaitingRefusals();

    UdpEndpoint& endpoint() { return endpoint_; }

signals:
    /// A printer answered with a non-zero status: tell the user. Reception
    /// waits until the slots connected here have returned.
    void protocolError();
    /// A new row was appended to the registry.
    void printerAdded(std::size_t row);
    /// A row's fields were stored again.
    void printerChanged(std::size_t row);
    /// A reply answered one link of a row's information chain (emitted
    /// before printerAdded or printerChanged for the same reply).
    void linkStored(std::size_t row, protocol::Command link);

private:
    void onDatagram(const IncomingDatagram& datagram);
    void carryOut(const protocol::ReplyEffects& effects);

    PrinterRegistry& registry_;
    UdpEndpoint endpoint_;
};

} // namespace receiptnet::net
