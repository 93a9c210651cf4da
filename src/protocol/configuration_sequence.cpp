#include "protocol/configuration_sequence.h"

#include "protocol/datagram_builder.h"

#include <optional>

// The whole exchange, one row per case (step = ConfigStep; everything goes
// to port 3289, replies to the address the printer answered from):
//
// | step         | received              | condition               | action                    | sent                        | next  |
// |--------------|-----------------------|-------------------------|---------------------------|-----------------------------|-------|
// | any          | (start)               |                         | keep the changes, index 0 | "Q" cmdConfigMode to IP     | 1     |
// | 1            | "q" cmdConfigMode     | index 0, changes left,  | clear AddressChanged,     | first mode set              | 2     |
// |              |                       | at least 23 bytes       | keep it as ModePacket     |                             |       |
// | 2, 0, 1, 6+  | "s" cmdConfigMode     | ModePacket kept         |                           | second mode set (unchanged) | +1    |
// | 3            | "s" cmdConfigMode     | ModePacket kept         |                           | third mode set              | 4     |
// | 4            | "s" cmdConfigMode     | a change is left        | index + 1                 | the first change            | 5     |
// | 5            | "s" cmdConfigMode     | AddressChanged          | IP := IPAddress           | cmdFinishA, cmdFinishB      | 6     |
// | 5            | "s" cmdConfigMode     | otherwise               | (over)                    | nothing                     | 5     |
// | any          | "s", other command    | a change is left        | index + 1                 | the next change             | same  |
// | any          | "s", other command    | changes, none left      | drop the changes          | closing mode set, if a      | same  |
// |              |                       |                         |                           | ModePacket is kept          |       |
// | any          | "s", other command    | no changes              |                           | nothing                     | same  |
//
// Any other cmdConfigMode reply, or a row whose condition fails, sends
// nothing and leaves the step alone. The reply handler then stores the
// fields of an "s" reply like any other (that is how AddressChanged is set).

namespace receiptnet::protocol {
namespace {

// ConfigStep values: what was sent last.
enum Step : std::int32_t {
    Idle = 0,
    ModeQuerySent = 1,
    FirstModeSetSent = 2,
    SecondModeSetSent = 3,
    ThirdModeSetSent = 4,
    ChangesSent = 5,  // the changes, then the closing mode set
    FinishSent = 6,   // ended with an address change
};

ByteString modeSet(const ByteString& modePacket, std::optional<mode::ModeBytes> bytes)
{
    ByteString datagram = modePacket;
    if (bytes) {
        datagram[mode::kFirstModeByte] = static_cast<char>(bytes->first);
        datagram[mode::kSecondModeByte] = static_cast<char>(bytes->second);
    }
    return datagram;
}

// A ModePacket too short for its mode bytes can only come from a printer that
// broke the protocol; such a sequence stays where it is instead of sending a
// guess.
bool haveModePacket(const TPrinterInfo& printer)
{
    return printer.ModePacket.size() >= mode::kMinimumSize;
}

void send(ReplyEffects& effects, ByteString bytes, std::string_view to)
{
    effects.sends.push_back({std::move(bytes), std::string(to)});
}

void onModeQueryReply(TPrinterInfo& printer, const ReceivedDatagram& reply, std::string_view sender, ReplyEffects& effects)
{
    const bool awaited = printer.ConfigStep == ModeQuerySent && printer.ChangeIndex == 0 && printer.PendingChanges
                         && !printer.PendingChanges->empty();
    if (!awaited || reply.taken().size() < mode::kMinimumSize)
        return;
    printer.AddressChanged = false;
    printer.ModePacket = toByteString(reply.taken());
    printer.ModePacket[kKindOffset] = static_cast<char>(kind::Set);
    printer.ConfigStep = FirstModeSetSent;
    send(effects, modeSet(printer.ModePacket, mode::kFirstModeSet), sender);
}

void onModeSetReply(PrinterRegistry& registry, std::size_t row, std::string_view sender, ReplyEffects& effects)
{
    TPrinterInfo& printer = registry.at(row);
    switch (printer.ConfigStep) {
    case SecondModeSetSent:
        if (!haveModePacket(printer))
            return;
        printer.ConfigStep = ThirdModeSetSent;
        send(effects, modeSet(printer.ModePacket, mode::kThirdModeSet), sender);
        return;
    case ThirdModeSetSent: {
        auto& pending = printer.PendingChanges;
        if (!pending || printer.ChangeIndex >= static_cast<std::int32_t>(pending->size()))
            return;
        const ByteString& change = (*pending)[static_cast<std::size_t>(printer.ChangeIndex++)];
        printer.ConfigStep = ChangesSent;
        send(effects, change, sender);
        return;
    }
    case ChangesSent:
        if (!printer.AddressChanged)
            return;
        registry.setPrinterAddress(row, printer.IPAddress);
        // The printer still listens on its old address until it has finished.
        send(effects, BuildQuery(cmdFinishA), sender);
        send(effects, BuildQuery(cmdFinishB), sender);
        printer.ConfigStep = FinishSent;
        effects.changedRow = row;
        return;
    default:
        if (!haveModePacket(printer))
            return;
        ++printer.ConfigStep;
        send(effects, modeSet(printer.ModePacket, std::nullopt), sender);
        return;
    }
}

} // namespace

OutgoingDatagram startConfiguration(TPrinterInfo& printer, std::vector<ByteString> changes)
{
    printer.PendingChanges = std::move(changes);
    printer.ConfigStep = ModeQuerySent;
    printer.ChangeIndex = 0;
    return {BuildQuery(cmdConfigMode), printer.IP};
}

void onSetReply(TPrinterInfo& printer, std::string_view sender, ReplyEffects& effects)
{
    auto& pending = printer.PendingChanges;
    if (!pending)
        return;
    if (printer.ChangeIndex < static_cast<std::int32_t>(pending->size())) {
        send(effects, (*pending)[static_cast<std::size_t>(printer.ChangeIndex++)], sender);
        return;
    }
    pending.reset();
    if (haveModePacket(printer))
        send(effects, modeSet(printer.ModePacket, mode::kClosingModeSet), sender);
}

void onModeReply(PrinterRegistry& registry, std::size_t row, const ReceivedDatagram& reply, std::string_view sender,
                 ReplyEffects& effects)
{
    if (reply.kind() == kind::QueryReply)
        onModeQueryReply(registry.at(row), reply, sender, effects);
    else if (reply.kind() == kind::SetReply)
        onModeSetReply(registry, row, sender, effects);
}

} // namespace receiptnet::protocol
