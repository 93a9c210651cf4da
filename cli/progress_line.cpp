// SPDX-License-Identifier: Apache-2.0
#include "progress_line.h"

#include <unistd.h>

#include <cstdio>

namespace receiptnet::cli {
namespace {

using namespace std::chrono_literals;

constexpr auto kRedrawEvery = 100ms;
// Carriage return, then erase to the end of the line.
constexpr const char* kRewind = "\r\x1b[K";

} // namespace

// isatty returns 1 only for a terminal, so progress stays hidden when standard error goes to a
// pipe or a file.
ProgressLine::ProgressLine()
    : shown_(::isatty(STDERR_FILENO) == 1)
{
}

ProgressLine::~ProgressLine()
{
    clear();
}

void ProgressLine::show(const std::string& text, bool now)
{
    if (!shown_)
        return;
    const auto time = std::chrono::steady_clock::now();
    // Redraws at most once per 100 ms. The first draw always goes through because nothing is on
    // screen yet, and now skips the limit.
    if (!now && onScreen_ && time - lastShown_ < kRedrawEvery)
        return;
    lastShown_ = time;
    std::fprintf(stderr, "%s%s", kRewind, text.c_str());
    std::fflush(stderr);
    onScreen_ = true;
}

void ProgressLine::clear()
{
    // Does nothing when no line is drawn, so the destructor can follow an explicit clear, or a
    // hidden line, without writing anything.
    if (!onScreen_)
        return;
    std::fprintf(stderr, "%s", kRewind);
    std::fflush(stderr);
    onScreen_ = false;
}

} // namespace receiptnet::cli
