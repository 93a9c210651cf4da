// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "protocol/reply_effects.h"
#include "registry/printer_registry.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace receiptnet::protocol {

/// Whether handleReply sends the chain's next query itself, or leaves it to
/// a caller that decides which chains to follow (discovery, which walks each
/// chain once per pass and asks again for what was lost).
enum class ChainFollowUp { Send, LeaveToCaller };

/// The links of the information chain, in the order a printer answers them:
/// a record has been read whole once each has been stored.
std::vector<Command> informationChain();

/// Handles one datagram that reached the control endpoint: applies the
/// receiving rules, registers the sender, stores the reply's fields, runs the
/// configuration branches, and returns the follow-up to send. sender is the
/// datagram's dotted source address; localAddress the endpoint's current
/// local address, which a new record keeps as its LocalIP. A link of the
/// information chain is named in the effects' chainLink either way.
ReplyEffects handleReply(PrinterRegistry& registry, std::span<const std::uint8_t> datagram,
                         std::string_view sender, std::string_view localAddress,
                         ChainFollowUp followUp = ChainFollowUp::Send);

} // namespace receiptnet::protocol
