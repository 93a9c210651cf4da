#pragma once

// What the command line says when the edits asked for cannot be sent.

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

} // namespace receiptnet::cli
