// SPDX-License-Identifier: Apache-2.0
#pragma once

// What the command line says of a plan file it cannot read and of the rows
// it refuses before anything is sent.

#include "rollout/csv_records.h"
#include "rollout/plan_rows.h"

#include <string>

namespace receiptnet::cli {

/// The column as refusals name it: the plan's own header names, MAC in capitals.
std::string columnName(rollout::Column column);

/// Why the row is refused, in English, without its line or column.
std::string rowRefusalWords(const rollout::RowRefusal& refusal);

/// Why the file is no plan, in English, with the line where reading stopped.
std::string csvErrorWords(const rollout::CsvError& error);

} // namespace receiptnet::cli
