// SPDX-License-Identifier: Apache-2.0
#include "protocol/configuration_sequence.h"

#include "protocol/datagram_builder.h"

#include <limits>

namespace receiptnet::protocol {
namespace {

// ConfigStep values: what was sent last.
enum Step : std::int32_t {
    Idle = 0,
    ModeQuerySent = 1,
    FirstModeSetSent = 2,
    SecondModeSetSent = 3,
    ThirdModeSetSent = 4,
    ChangesSent = 5, // the changes, then the closing mode set
    FinishSent = 6,  // ended with an address change
};
constexpr std::int32_t kLastStep = std::numeric_limits<std::int32_t>::max();
// The next column's relative value.
constexpr std::int32_t Same = -1;

// The replies a row can answer.
enum class Reply {
    ModeQuery, // "q" cmdConfigMode
    ModeSet,   // "s" cmdConfigMode
    OtherSet,  // "s", any command but cmdConfigMode
};

enum class Send {
    Nothing,
    FirstModeSet,
    SecondModeSet, // the ModePacket unchanged
    ThirdModeSet,
    NextChange, // the change at ChangeIndex, which then moves on
    ClosingModeSet,
    FinishQueries, // cmdFinishA then cmdFinishB, to the address the printer answered from
};

// What one row works on.
struct Turn {
    PrinterRegistry& registry;
    std::size_t row;
    TPrinterInfo& printer;
    const ReceivedDatagram& reply;
};

using Condition = bool (*)(const TPrinterInfo&, const ReceivedDatagram&);
using Action = void (*)(Turn&);

// A ModePacket too short for its mode bytes can only come from a printer that
// broke the protocol; such a sequence stays where it is instead of sending a
// guess.
bool haveModePacket(const TPrinterInfo& p) { return p.ModePacket.size() >= mode::kMinimumSize; }
bool modePacketKept(const TPrinterInfo& p, const ReceivedDatagram&) { return haveModePacket(p); }

bool changesWaitToStart(const TPrinterInfo& p, const ReceivedDatagram& reply)
{
    return p.ChangeIndex == 0 && p.PendingChanges && !p.PendingChanges->empty()
           && reply.taken().size() >= mode::kMinimumSize;
}

bool aChangeIsLeft(const TPrinterInfo& p, const ReceivedDatagram&)
{
    return p.PendingChanges && p.ChangeIndex < static_cast<std::int32_t>(p.PendingChanges->size());
}

// The reply names the set the exchange sent last.
bool acknowledgesLastChange(const TPrinterInfo& p, const ReceivedDatagram& reply)
{
    if (!p.PendingChanges || p.ChangeIndex <= 0)
        return false;
    const SettingChange& last = (*p.PendingChanges)[static_cast<std::size_t>(p.ChangeIndex - 1)];
    return commandOf(last.group) == reply.command();
}

bool nextChangeIsLeft(const TPrinterInfo& p, const ReceivedDatagram& reply)
{
    return acknowledgesLastChange(p, reply) && aChangeIsLeft(p, reply);
}

bool lastChangeTaken(const TPrinterInfo& p, const ReceivedDatagram& reply)
{
    return acknowledgesLastChange(p, reply) && !aChangeIsLeft(p, reply);
}

// The closing mode set has gone out once the changes are dropped; before
// that, a mode set reply in step 5 is a late copy of an earlier one and
// must not end the exchange.
bool closedWithMove(const TPrinterInfo& p, const ReceivedDatagram&) { return !p.PendingChanges && p.AddressChanged; }
bool closedInPlace(const TPrinterInfo& p, const ReceivedDatagram&) { return !p.PendingChanges && !p.AddressChanged; }

void none(Turn&) {}

void keepModePacket(Turn& t)
{
    t.printer.AddressChanged = false;
    t.printer.ModePacket = toByteString(t.reply.taken());
    t.printer.ModePacket[kKindOffset] = static_cast<char>(kind::Set);
}

void dropChanges(Turn& t) { t.printer.PendingChanges.reset(); }

void acknowledgeClosing(Turn& t) { t.printer.closingAcknowledged = true; }

void moveRecord(Turn& t)
{
    t.printer.closingAcknowledged = true;
    t.registry.setPrinterAddress(t.row, t.printer.IPAddress);
}

struct Row {
    std::int32_t firstStep;
    std::int32_t lastStep;
    Reply received;
    Condition condition;
    Action action;
    Send sent;
    Awaited awaits; // the reply awaited next
    std::int32_t next; // a step, or Same
};

// The whole exchange (steps are ConfigStep; everything goes to port 3289, to
// the address the printer answered from). The first row that fits the step,
// the reply and the condition applies; a reply no row fits sends nothing and
// changes nothing. Steps are sent again when their reply is lost, so copies
// of a reply come: a mode set reply advances only a step that awaits one,
// and a change's reply only while that change awaits it, so no copy sends a
// datagram the printer has not asked for, nor one outside the exchange. The reply handler then stores the fields of an "s" reply
// like any other: that is how AddressChanged is set.
constexpr Row kRows[] = {
    // steps                               received          condition           action              sent                  awaits next                   next
    {ModeQuerySent, ModeQuerySent,         Reply::ModeQuery, changesWaitToStart, keepModePacket,     Send::FirstModeSet,   Awaited::FirstModeSetReply,   FirstModeSetSent},
    {FirstModeSetSent, FirstModeSetSent,   Reply::ModeSet,   modePacketKept,     none,               Send::SecondModeSet,  Awaited::SecondModeSetReply,  SecondModeSetSent},
    {SecondModeSetSent, SecondModeSetSent, Reply::ModeSet,   modePacketKept,     none,               Send::ThirdModeSet,   Awaited::ThirdModeSetReply,   ThirdModeSetSent},
    {ThirdModeSetSent, ThirdModeSetSent,   Reply::ModeSet,   aChangeIsLeft,      none,               Send::NextChange,     Awaited::ChangeReply,         ChangesSent},
    {ChangesSent, ChangesSent,             Reply::ModeSet,   closedWithMove,     moveRecord,         Send::FinishQueries,  Awaited::Nothing,             FinishSent},
    {ChangesSent, ChangesSent,             Reply::ModeSet,   closedInPlace,      acknowledgeClosing, Send::Nothing,        Awaited::Nothing,             ChangesSent},
    {Idle, kLastStep,                      Reply::OtherSet,  nextChangeIsLeft,   none,               Send::NextChange,     Awaited::ChangeReply,         Same},
    {Idle, kLastStep,                      Reply::OtherSet,  lastChangeTaken,    dropChanges,        Send::ClosingModeSet, Awaited::ClosingModeSetReply, Same},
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

// Sends what the row calls for and keeps it as the step awaiting its reply;
// the finishing queries' answers are never read, so nothing is awaited
// after them.
void carryOut(Send sent, TPrinterInfo& printer, std::string_view to, ReplyEffects& effects)
{
    printer.StepDatagrams.clear();
    printer.StepAddress = to;
    auto send = [&](ByteString bytes) {
        if (sent != Send::FinishQueries)
            printer.StepDatagrams.push_back(bytes);
        effects.sends.push_back({std::move(bytes), std::string(to)});
    };
    auto sendModeSet = [&](std::optional<mode::ModeBytes> bytes) {
        // Changes dropped before any mode datagram came leave nothing to close.
        if (haveModePacket(printer))
            send(modeSet(printer.ModePacket, bytes));
    };
    switch (sent) {
    case Send::Nothing: return;
    case Send::FirstModeSet: return sendModeSet(mode::kFirstModeSet);
    case Send::SecondModeSet: return sendModeSet(std::nullopt);
    case Send::ThirdModeSet: return sendModeSet(mode::kThirdModeSet);
    case Send::ClosingModeSet: return sendModeSet(mode::kClosingModeSet);
    case Send::NextChange: return send((*printer.PendingChanges)[static_cast<std::size_t>(printer.ChangeIndex++)].datagram);
    case Send::FinishQueries:
        // The printer still listens on its old address until it has finished.
        send(BuildQuery(cmdFinishA));
        send(BuildQuery(cmdFinishB));
        return;
    }
}

std::optional<Reply> classify(const ReceivedDatagram& reply)
{
    const bool modeReply = reply.command() == cmdConfigMode;
    if (reply.kind() == kind::SetReply)
        return modeReply ? Reply::ModeSet : Reply::OtherSet;
    if (reply.kind() == kind::QueryReply && modeReply)
        return Reply::ModeQuery;
    return std::nullopt;
}

} // namespace

void onConfigurationReply(PrinterRegistry& registry, std::size_t row, const ReceivedDatagram& reply,
                          std::string_view sender, ReplyEffects& effects)
{
    const std::optional<Reply> received = classify(reply);
    if (!received)
        return;
    Turn turn{registry, row, registry.at(row), reply};
    TPrinterInfo& printer = turn.printer;
    for (const Row& r : kRows) {
        if (r.received != *received || printer.ConfigStep < r.firstStep || printer.ConfigStep > r.lastStep
            || !r.condition(printer, reply))
            continue;
        const std::int32_t step = printer.ConfigStep;
        r.action(turn);
        carryOut(r.sent, printer, sender, effects);
        printer.AwaitedReply = r.awaits;
        printer.ConfigStep = r.next == Same ? step : r.next;
        return;
    }
}

OutgoingDatagram startConfiguration(TPrinterInfo& printer, std::vector<SettingChange> changes)
{
    printer.PendingChanges = std::move(changes);
    printer.ConfigStep = ModeQuerySent;
    printer.ChangeIndex = 0;
    printer.closingAcknowledged = false;
    printer.AwaitedReply = Awaited::ModeDatagram;
    printer.moveCheck = MoveCheck::None;
    printer.StepDatagrams = {BuildQuery(cmdConfigMode)};
    printer.StepAddress = printer.IP;
    return {printer.StepDatagrams.front(), printer.IP};
}

std::vector<OutgoingDatagram> repeatStep(const TPrinterInfo& printer)
{
    std::vector<OutgoingDatagram> out;
    for (const ByteString& datagram : printer.StepDatagrams)
        out.push_back({datagram, printer.StepAddress});
    return out;
}

bool configurationRunning(const TPrinterInfo& printer)
{
    return !printer.StepDatagrams.empty();
}

std::optional<std::string> closeUnacknowledged(PrinterRegistry& registry, std::size_t row, ReplyEffects& effects)
{
    TPrinterInfo& printer = registry.at(row);
    if (configurationProgress(printer).awaited != Awaited::ClosingModeSetReply || !printer.AddressChanged)
        return std::nullopt;
    std::string old = printer.IP;
    printer.ConfigStep = FinishSent;
    registry.setPrinterAddress(row, printer.IPAddress);
    carryOut(Send::FinishQueries, printer, old, effects);
    printer.AwaitedReply = Awaited::Nothing;
    return old;
}

ConfigurationProgress configurationProgress(const TPrinterInfo& printer)
{
    ConfigurationProgress progress{.awaited = printer.AwaitedReply};
    if (progress.awaited == Awaited::ChangeReply && printer.PendingChanges && printer.ChangeIndex > 0)
        progress.change = (*printer.PendingChanges)[static_cast<std::size_t>(printer.ChangeIndex - 1)].group;
    progress.tcpIpTaken = printer.ConfigStep >= FinishSent;
    progress.over = printer.closingAcknowledged || progress.tcpIpTaken;
    // The finishing queries went where the printer answered from before.
    progress.addressChanged = progress.tcpIpTaken && printer.IP != printer.StepAddress;
    return progress;
}

OutgoingDatagram beginMoveCheck(TPrinterInfo& printer)
{
    printer.IPFlags = 0;
    printer.IPAddress.clear();
    printer.SubnetMask.clear();
    printer.Gateway.clear();
    printer.moveCheck = MoveCheck::Asked;
    return moveCheckQuery(printer);
}

OutgoingDatagram moveCheckQuery(const TPrinterInfo& printer)
{
    return {BuildQuery(cmdTcpIp), printer.IP};
}

void onMoveCheckReply(TPrinterInfo& printer, const ReceivedDatagram& reply, std::string_view sender)
{
    if (printer.moveCheck == MoveCheck::Asked && reply.command() == cmdTcpIp && reply.kind() == kind::QueryReply
        && sender == printer.IP && reply.mac(tcp_ip::MACAddress) == printer.MACAddress)
        printer.moveCheck = MoveCheck::Answered;
}

} // namespace receiptnet::protocol
