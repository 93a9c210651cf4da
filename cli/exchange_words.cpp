#include "exchange_words.h"

#include "protocol/received_datagram.h"

namespace receiptnet::cli {
namespace {

// The set a change datagram carries, named by its command.
std::string changeName(const protocol::Command& command)
{
    if (command == protocol::cmdLocation)
        return "Location";
    if (command == protocol::cmdAdministrator)
        return "Administrator";
    return "TCP/IP";
}

} // namespace

std::string changeName(const ByteString& change)
{
    return changeName(protocol::ReceivedDatagram(asBytes(change)).command());
}

// What the exchange waits for, in words.
std::string awaitedInWords(const protocol::ConfigurationProgress& progress)
{
    switch (progress.awaited) {
    case protocol::Awaited::ModeDatagram: return "the mode datagram (reply to the configuration mode query)";
    case protocol::Awaited::FirstModeSetReply: return "the acknowledgement of the first mode set";
    case protocol::Awaited::SecondModeSetReply: return "the acknowledgement of the second mode set";
    case protocol::Awaited::ThirdModeSetReply: return "the acknowledgement of the third mode set";
    case protocol::Awaited::ChangeReply: return "the acknowledgement of the " + changeName(*progress.change) + " set";
    case protocol::Awaited::ClosingModeSetReply: return "the acknowledgement of the closing mode set";
    case protocol::Awaited::Nothing: break;
    }
    return "the end of the exchange";
}


} // namespace receiptnet::cli
