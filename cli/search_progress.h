// SPDX-License-Identifier: Apache-2.0
#pragma once

// A search's progress on a terminal: the printers found so far and the time
// it has run of its bound, so that a search that finds nobody is not a
// silent wait.

#include "progress_line.h"

#include "registry/printer_registry.h"

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>

namespace receiptnet::cli {

class SearchProgress {
public:
    /// Shows the registry's size every tenth of a second on the event loop
    /// while this lives, when standard error is a terminal.
    SearchProgress(const PrinterRegistry& printers, std::chrono::milliseconds bound);
    SearchProgress(const SearchProgress&) = delete;
    SearchProgress& operator=(const SearchProgress&) = delete;

private:
    ProgressLine line_;
    QTimer timer_;
    QElapsedTimer clock_;
};

} // namespace receiptnet::cli
