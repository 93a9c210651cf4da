#pragma once

// What the command line says when the edits asked for cannot be sent.

#include "protocol/configuration_changes.h"

#include <string>

namespace receiptnet::cli {

/// The refusal in English, naming the setting as the options and the plan's
/// columns do, and what it should look like.
std::string refusalWords(const protocol::ChangesRefused& refused);

} // namespace receiptnet::cli
