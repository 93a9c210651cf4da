// SPDX-License-Identifier: Apache-2.0
#include "search_progress.h"

#include <cstdio>

namespace receiptnet::cli {

SearchProgress::SearchProgress(const PrinterRegistry& printers, std::chrono::milliseconds bound)
{
    // The clock starts before the first draw, so the first elapsed time shown is close to zero.
    clock_.start();
    const double seconds = std::chrono::duration<double>(bound).count();
    // Captures the registry by reference, so the registry must outlive this object while the timer
    // fires. A draw reads like "searching: 1 printer found, 0.3 of 5 s", with the plural dropped
    // for exactly one printer.
    const auto show = [this, &printers, seconds] {
        char text[96];
        std::snprintf(text, sizeof text, "searching: %zu printer%s found, %.1f of %g s", printers.size(),
                      printers.size() == 1 ? "" : "s", double(clock_.elapsed()) / 1000, seconds);
        // Passes now because the 100 ms timer already sets the pace; ProgressLine's own limit
        // would otherwise skip ticks that land just under 100 ms.
        line_.show(text, true);
    };
    QObject::connect(&timer_, &QTimer::timeout, show);
    timer_.start(100);
    // Draws once at once instead of leaving the line blank until the first tick.
    show();
}

} // namespace receiptnet::cli
