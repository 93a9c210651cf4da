#pragma once

// The exchange that carries a printer's pending set datagrams inside its mode
// sets. It is driven wholly by the printer's replies; all its state lives in
// the printer's record, so several printers can be configured at once.

#include "protocol/datagram_format.h"
#include "protocol/received_datagram.h"
#include "protocol/reply_effects.h"
#include "registry/printer_registry.h"

#include <optional>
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
