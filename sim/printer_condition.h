// SPDX-License-Identifier: Apache-2.0
#pragma once

// What state a simulated printer is in, as someone standing at it would say
// (paper, cover, errors), and what its real-time status answers make of it.

#include "printing/realtime_status.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace receiptnet::sim {

enum class Paper { Ok, NearEnd, Out };

struct PrinterCondition {
    Paper paper = Paper::Ok;
    bool coverOpen = false;
    bool offline = false; // off line by itself, whatever else holds
    bool feedingByButton = false;
    bool drawerPinHigh = false;
    bool autoCutterError = false;
    bool unrecoverableError = false;
    bool autoRecoverableError = false;
    bool waitingForRecovery = false;
    // Takes print jobs but answers no real-time status request, as a
    // printer of another make on the same port.
    bool statusSilent = false;
    // Its control port answers this many more datagrams of a configuration
    // exchange (the mode query and the sets), then none at all, as a printer
    // unplugged partway through a configuration.
    std::optional<std::size_t> answersBeforeSilence{};

    friend bool operator==(const PrinterCondition&, const PrinterCondition&) = default;
};

/// The status a printer in that condition reports: a paper end, an open
/// cover, paper fed by the button or any error also take it off line.
printing::RealTimeStatus realTimeStatus(const PrinterCondition& condition);

/// Reads words separated by blanks: paper=ok|near-end|out, cover-open,
/// offline, feeding, drawer-high, cutter-error, unrecoverable-error,
/// recoverable-error, waiting-recovery, status-silent, silent-after=N (its control port
/// answers N more datagrams of a configuration, then none); "ready" alone is
/// all clear. A word
/// not given is the all-clear default. Throws std::invalid_argument naming a word it does not know.
PrinterCondition parseCondition(std::string_view words);

/// The condition in those same words; "ready" when all is clear.
std::string conditionWords(const PrinterCondition& condition);

} // namespace receiptnet::sim
