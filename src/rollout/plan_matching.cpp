// SPDX-License-Identifier: Apache-2.0
#include "rollout/plan_matching.h"

#include "protocol/configuration_changes.h"
#include "rollout/address_checks.h"

#include <unordered_map>

namespace receiptnet::rollout {
namespace {

// The row's cells as edits: an empty cell leaves the printer's value.
protocol::SettingEdits editsOf(const PlanRow& row)
{
    // Each cell is passed over as the optional it already is, so an empty cell reaches
    // planConfiguration as no edit at all.
    return {.location = row.location,
            .administrator = row.administrator,
            .dhcp = row.dhcp,
            .apipa = row.apipa,
            .ping = row.ping,
            .address = row.address,
            .mask = row.mask,
            .gateway = row.gateway};
}

} // namespace

std::vector<RowPlan> matchPlan(const std::vector<PlanRow>& rows, const PrinterRegistry& printers,
                               const std::vector<discovery::LocalSubnet>& subnets, bool force)
{
    // Built once for all rows; a row whose MAC is not a key keeps the default NotFound verdict,
    // printer 0 and no changes.
    const std::unordered_map<std::string, std::size_t> byMac = printers.rowsByMac();

    std::vector<RowPlan> plans;
    plans.reserve(rows.size());
    for (const PlanRow& row : rows) {
        // One plan per row, in the rows' order, so plans[i] always answers rows[i] whether or not
        // the row was found.
        RowPlan& plan = plans.emplace_back();
        plan.row = row;
        const auto found = byMac.find(row.mac);
        if (found == byMac.end())
            continue;
        plan.printer = found->second;
        const TPrinterInfo& printer = printers.at(plan.printer);
        // The row's edits are set against the printer's current settings; a refusal here ends the
        // row as Unsendable before any address check.
        auto built = protocol::planConfiguration(printer, editsOf(row));
        if (auto* refused = std::get_if<protocol::ChangesRefused>(&built)) {
            plan.verdict = Verdict::Refused;
            plan.refusal = Refusal::Unsendable;
            plan.unsendable = std::move(*refused);
            continue;
        }
        auto& configuration = std::get<protocol::ConfigurationPlan>(built);
        plan.edited = std::move(configuration.edited);
        plan.changes = std::move(configuration.changes);
        plan.newAddress = std::move(configuration.newAddress);
        if (plan.newAddress) {
            // Worked out before the clash check, so a row later refused as Taken still carries
            // outsideSubnet.
            plan.outsideSubnet = outsideSubnet(printer, *plan.newAddress, subnets);
            const auto holder = printers.rowAt(*plan.newAddress);
            // An address the same printer already answers at is no clash; force lets a real clash
            // through as Configure or Unchanged.
            if (holder && *holder != plan.printer && !force) {
                plan.verdict = Verdict::Refused;
                plan.refusal = Refusal::Taken;
                plan.holder = *holder;
                continue;
            }
        }
        // Only rows that passed both checks get here: no changes at all means the printer already
        // holds what the row asks.
        plan.verdict = plan.changes.empty() ? Verdict::Unchanged : Verdict::Configure;
    }
    return plans;
}

} // namespace receiptnet::rollout
