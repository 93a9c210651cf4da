#include "rollout/plan_matching.h"

#include "protocol/ip_flags.h"
#include "rollout/address_checks.h"

#include <unordered_map>

namespace receiptnet::rollout {
namespace {

// What the dialog would send with the row's cells typed in: the printer's
// settings where a cell is empty, its flags as the check marks show them.
PrinterSettings editedBy(const PlanRow& row, const TPrinterInfo& printer)
{
    PrinterSettings edited = printer;
    edited.IPAddress = row.address.value_or(edited.IPAddress);
    edited.SubnetMask = row.mask.value_or(edited.SubnetMask);
    edited.Gateway = row.gateway.value_or(edited.Gateway);
    const protocol::IpFlagMarks shown = protocol::ipFlagMarks(printer.IPFlags);
    edited.IPFlags = protocol::composeIpFlags(row.dhcp.value_or(shown.dhcp), row.apipa.value_or(shown.apipa),
                                              row.ping.value_or(shown.ping));
    edited.Location = row.location.value_or(edited.Location);
    edited.Administrator = row.administrator.value_or(edited.Administrator);
    return edited;
}

} // namespace

std::vector<RowPlan> matchPlan(const std::vector<PlanRow>& rows, const PrinterRegistry& printers,
                               const std::vector<discovery::LocalSubnet>& subnets, bool force)
{
    const std::unordered_map<std::string, std::size_t> byMac = printers.rowsByMac();

    std::vector<RowPlan> plans;
    plans.reserve(rows.size());
    for (const PlanRow& row : rows) {
        RowPlan& plan = plans.emplace_back();
        plan.row = row;
        const auto found = byMac.find(row.mac);
        if (found == byMac.end())
            continue;
        plan.printer = found->second;
        const TPrinterInfo& printer = printers.at(plan.printer);
        plan.edited = editedBy(row, printer);
        auto built = protocol::buildChanges(printer, plan.edited);
        if (auto* refused = std::get_if<protocol::ChangesRefused>(&built)) {
            plan.verdict = Verdict::Refused;
            plan.refusal = Refusal::Unsendable;
            plan.unsendable = std::move(*refused);
            continue;
        }
        plan.changes = std::move(std::get<protocol::ChangeList>(built));
        plan.newAddress = movedTo(printer, plan.edited);
        if (plan.newAddress) {
            plan.outsideSubnet = outsideSubnet(printer, *plan.newAddress, subnets);
            const auto holder = printers.rowAt(*plan.newAddress);
            if (holder && *holder != plan.printer && !force) {
                plan.verdict = Verdict::Refused;
                plan.refusal = Refusal::Taken;
                plan.holder = *holder;
                continue;
            }
        }
        plan.verdict = plan.changes.empty() ? Verdict::Unchanged : Verdict::Configure;
    }
    return plans;
}

} // namespace receiptnet::rollout
