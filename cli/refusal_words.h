// SPDX-License-Identifier: Apache-2.0
#pragma once

// What the command line says when the edits asked for cannot be sent.

#include "discovery/refusal_tally.h"
#include "protocol/configuration_changes.h"
#include "protocol/printer_text.h"

#include <string>

namespace receiptnet::cli {

/// The refusal in English, naming the setting as the options and the plan's
/// columns do, and what it should look like.
std::string refusalWords(const protocol::ChangesRefused& refused);

/// Why the printer cannot store a text whole, naming the character at fault
/// or the length, without the field's name.
std::string textRefusalWords(const protocol::TextRefused& refused);

/// Prints on standard error one line per refusing printer with its count,
/// however many times it refused: a printer that answers a flood with
/// refusals would otherwise bury everything else. Every command that talks
/// to the control port tells its refusals this way.
void printRefusals(const discovery::RefusalTally& tally);

} // namespace receiptnet::cli
