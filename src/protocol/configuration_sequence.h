// SPDX-License-Identifier: Apache-2.0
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
OutgoingDatagram startConfiguration(TPrinterInfo& printer, std::vector<SettingChange> changes);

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

using receiptnet::Awaited;
using receiptnet::MoveCheck;

/// How far a record's sequence has come, read from the record alone. Front
/// ends follow the exchange through this and nothing else.
struct ConfigurationProgress {
    Awaited awaited = Awaited::Nothing;
    std::optional<SettingGroup> change{}; // the set awaiting its reply, with ChangeReply
    bool over = false;             // the closing mode set was acknowledged
    bool tcpIpTaken = false;       // ...after the printer took new TCP/IP settings: the record holds their address
    bool addressChanged = false;   // ...and that address differs from the one the exchange began at

    friend bool operator==(const ConfigurationProgress&, const ConfigurationProgress&) = default;
};

/// Where the configuration exchange held in the record stands: what it
/// waits for next, whether it is over, whether the printer took new TCP/IP
/// settings and whether its address changed.
ConfigurationProgress configurationProgress(const TPrinterInfo& printer);

/// Begins the check that a printer which took new TCP/IP settings answers
/// where they put it: what its acknowledgement said is forgotten, so that
/// only an answer from there fills those fields again. Returns the TCP/IP
/// query to send there, as often as the caller likes until it is answered.
OutgoingDatagram beginMoveCheck(TPrinterInfo& printer);

/// The TCP/IP query of a move check, to send again.
OutgoingDatagram moveCheckQuery(const TPrinterInfo& printer);

/// Runs a reply through a move check: a TCP/IP query reply from the
/// record's address that names the record's printer by its MAC answers it.
/// Replies from elsewhere, or naming another printer, never count.
void onMoveCheckReply(TPrinterInfo& printer, const ReceivedDatagram& reply, std::string_view sender);

} // namespace receiptnet::protocol
