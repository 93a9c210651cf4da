#pragma once

// The exchange that carries a printer's pending set datagrams inside its mode
// sets. It is driven wholly by the printer's replies; all its state lives in
// the printer's record, so several printers can be configured at once.

#include "protocol/received_datagram.h"
#include "protocol/reply_effects.h"
#include "registry/printer_registry.h"

#include <string_view>
#include <vector>

namespace receiptnet::protocol {

/// Starts (or restarts) the sequence for a printer: keeps a copy of the
/// changes and returns the cmdConfigMode query to send to the printer's IP.
OutgoingDatagram startConfiguration(TPrinterInfo& printer, std::vector<ByteString> changes);

/// An "s" reply to anything but a mode set: sends the next change, or the
/// closing mode set once none is left.
void onSetReply(TPrinterInfo& printer, std::string_view sender, ReplyEffects& effects);

/// A cmdConfigMode reply of any kind: walks the mode sets and finishes the
/// sequence, moving the record to its new address when the printer took one.
void onModeReply(PrinterRegistry& registry, std::size_t row, const ReceivedDatagram& reply,
                 std::string_view sender, ReplyEffects& effects);

} // namespace receiptnet::protocol
