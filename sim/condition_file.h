// SPDX-License-Identifier: Apache-2.0
#pragma once

// A file through which a running simulator's printers are put in another
// state (paper out, cover open, ...) from outside: a test or a person edits
// it, the simulator looks at it a few times a second.

#include "sim/printer_condition.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace receiptnet::sim {

/// What one reading of the file gave.
struct ConditionList {
    std::map<std::string, PrinterCondition> byAddress; // the address a printer was started with
    std::vector<std::string> refusedLines;              // "line N: why", for the user
};

/// Lines "ADDRESS WORD..." (words as parseCondition reads them); blank lines
/// and lines starting with '#' are skipped. A missing file lists nothing.
class ConditionFile {
public:
    /// Larger files are read no further than this: some 60000 printers' lines.
    static constexpr std::size_t kLargestFile = 4 << 20;

    explicit ConditionFile(std::filesystem::path path);

    /// The file's list when its contents differ from the last reading (the
    /// first reading always counts), else nothing.
    std::optional<ConditionList> readIfChanged();

private:
    std::filesystem::path path_;
    std::optional<std::string> lastContents_;
};

/// Reads the lines of a condition file.
ConditionList parseConditionList(const std::string& contents);

} // namespace receiptnet::sim
