// SPDX-License-Identifier: Apache-2.0
#pragma once

// A plan held against the printers a search found: which row is which
// printer, what it would change, and what cannot go ahead, decided before
// anything is sent.

#include "discovery/local_subnets.h"
#include "protocol/configuration_changes.h"
#include "registry/printer_registry.h"
#include "registry/printer_settings.h"
#include "rollout/plan_rows.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace receiptnet::rollout {

enum class Verdict {
    NotFound,  // no printer with its MAC address answered
    Refused,   // see column and why
    Unchanged, // the printer already has every setting the row gives
    Configure, // changes to send
};

/// Why an address cannot be given (the words are the front end's).
enum class Refusal {
    None,
    Unsendable, // the changes cannot be built: see unsendable
    Taken,      // another printer found answers at the new address: see holder
};

/// What becomes of one row.
struct RowPlan {
    PlanRow row{};
    Verdict verdict = Verdict::NotFound;
    std::size_t printer = 0;                    // the registry row, unless NotFound
    PrinterSettings edited{};                   // what the printer is to hold
    protocol::ChangeList changes{};             // with Configure
    std::optional<std::string> newAddress{};    // a move to this fixed address
    bool outsideSubnet = false;                 // ...outside the subnet it answered on
    Refusal refusal = Refusal::None;
    std::optional<protocol::ChangesRefused> unsendable{};
    std::size_t holder = 0;                     // the registry row holding the address, with Taken
};

/// Holds each row against the printers found. A move to an address that
/// another printer found answers at is refused unless force.
std::vector<RowPlan> matchPlan(const std::vector<PlanRow>& rows, const PrinterRegistry& printers,
                               const std::vector<discovery::LocalSubnet>& subnets, bool force);

} // namespace receiptnet::rollout
