#pragma once

// The exchange that carries a printer's pending set datagrams inside its mode
// sets. It is driven wholly by the printer's replies; all its state lives in
// the printer's record, so several printers can be configured at once.

#include "protocol/datagram_format.h"
#include "protocol/received_datagram.h"
#include "protocol/reply_effects.h"
#include "registry/printer_registry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace receiptnet::protocol {

/// Starts (or restarts) the sequence for a printer: keeps a copy of the
/// changes and returns the cmdConfigMode query to send to the printer's IP.
OutgoingDatagram startConfiguration(TPrinterInfo& printer, std::vector<ByteString> changes);

/// Runs a reply through the exchange: every cmdConfigMode reply, and every
/// "s" reply to another set, before the reply handler stores its fields.
/// Walks the mode sets, sends the changes one by one and finishes the
/// sequence, moving the record to its new address when the printer took one.
void onConfigurationReply(PrinterRegistry& registry, std::size_t row, const ReceivedDatagram& reply,
                          std::string_view sender, ReplyEffects& effects);

/// The datagrams of the step awaiting its reply, to send again unchanged
/// when the reply is late: the network may have lost either.
std::vector<OutgoingDatagram> repeatStep(const TPrinterInfo& printer);

/// Whether the record's exchange still awaits a reply of the printer.
bool configurationRunning(const TPrinterInfo& printer);

/// For an exchange whose closing mode set was never acknowledged after the
/// printer took new TCP/IP settings: the printer may have taken the closing
/// set and moved, its acknowledgement lost. Ends the exchange as if it had
/// come (the record moves to the address the printer acknowledged, the
/// finishing queries go to the old one) and returns the old address, so the
/// caller can ask at the new one and move the record back if nobody answers
/// there. Returns nullopt, changing nothing, for any other exchange.
std::optional<std::string> closeUnacknowledged(PrinterRegistry& registry, std::size_t row, ReplyEffects& effects);

/// The printer's reply the exchange waits for next.
enum class Awaited {
    Nothing,            // no sequence started, or it is over
    ModeDatagram,       // the "q" reply to the cmdConfigMode query
    FirstModeSetReply,  // an "s" cmdConfigMode reply, to the first mode set
    SecondModeSetReply, // ... to the second
    ThirdModeSetReply,  // ... to the third
    ChangeReply,        // the "s" reply to the change last sent
    ClosingModeSetReply,
};

/// How far a record's sequence has come, read from the record alone. Front
/// ends follow the exchange through this and nothing else.
struct ConfigurationProgress {
    Awaited awaited = Awaited::Nothing;
    std::optional<Command> change{}; // the set awaiting its reply, with ChangeReply
    bool over = false;             // the closing mode set was acknowledged
    bool moved = false;            // ...and the record now holds the printer's new address

    friend bool operator==(const ConfigurationProgress&, const ConfigurationProgress&) = default;
};

/// Where the configuration exchange held in the record stands: what it
/// waits for next, whether it is over, whether the printer moved.
ConfigurationProgress configurationProgress(const TPrinterInfo& printer);

} // namespace receiptnet::protocol
