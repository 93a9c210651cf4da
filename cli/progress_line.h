// SPDX-License-Identifier: Apache-2.0
#pragma once

// One line of progress on standard error, rewritten in place while a long
// command runs, when standard error is a terminal; nothing at all when it is
// a pipe or a file, where such lines would only be noise in a log.

#include <chrono>
#include <string>

namespace receiptnet::cli {

class ProgressLine {
public:
    /// Shows progress when standard error is a terminal.
    ProgressLine();
    /// Shows progress when `shown`, whatever standard error is.
    explicit ProgressLine(bool shown) : shown_(shown) {}
    /// Clears the line: what is printed next starts on a clean line.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    /// Puts text in place of the line; at most ten times a second, so that
    /// a thousand printers do not cost a thousand redraws, unless `now`.
    void show(const std::string& text, bool now = false);
    /// Clears the line, before other output on standard error or the end.
    void clear();

private:
    bool shown_;
    bool onScreen_ = false;
    std::chrono::steady_clock::time_point lastShown_{};
};

} // namespace receiptnet::cli
