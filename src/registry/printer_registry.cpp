// SPDX-License-Identifier: Apache-2.0
#include "registry/printer_registry.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace receiptnet {

bool PrinterRegistry::accepts(std::string_view ip) const
{
    // A listed address passes even when the registry is full, because FindOrAddPrinter then
    // returns its existing row and appends nothing. With capacity 2 and two records, a new address
    // gets false and a listed one gets true.
    return records_.size() < capacity_ || rowsByIp_.contains(ip);
}

PrinterRegistry::Lookup PrinterRegistry::FindOrAddPrinter(std::string_view ip, std::string_view localIp,
                                                          const Preference& preferred)
{
    if (auto found = rowsByIp_.find(ip); found != rowsByIp_.end()) {
        const std::vector<std::size_t>& rows = found->second;
        // Each address's rows stay in ascending order, so front() is the earliest record holding
        // it.
        std::size_t row = rows.front();
        // The preference is asked only when several rows share the address. An empty function
        // keeps the first row.
        if (rows.size() > 1 && preferred) {
            const auto chosen = std::find_if(rows.begin(), rows.end(),
                                             [&](std::size_t r) { return preferred(*records_[r]); });
            if (chosen != rows.end())
                row = *chosen;
        }
        return {*records_[row], row, false};
    }
    // The capacity check comes after the lookup, so a full registry still finds addresses it
    // already holds.
    if (records_.size() >= capacity_)
        throw std::length_error("printer registry is full");

    auto record = std::make_unique<TPrinterInfo>();
    record->LocalIP = localIp;
    record->IP = ip;
    const std::size_t row = records_.size();
    records_.push_back(std::move(record));
    // A new row is the largest number so far, so appending keeps the list sorted.
    rowsByIp_[std::string(ip)].push_back(row);
    return {*records_.back(), row, true};
}

std::optional<std::size_t> PrinterRegistry::rowAt(std::string_view ip) const
{
    const auto found = rowsByIp_.find(ip);
    return found == rowsByIp_.end() ? std::nullopt : std::optional(found->second.front());
}

std::unordered_map<std::string, std::size_t> PrinterRegistry::rowsByMac() const
{
    std::unordered_map<std::string, std::size_t> rows;
    // emplace ignores a MAC address already present, so the lowest row wins.
    for (std::size_t row = 0; row < records_.size(); ++row)
        if (!records_[row]->MACAddress.empty())
            rows.emplace(records_[row]->MACAddress, row);
    return rows;
}

void PrinterRegistry::setPrinterAddress(std::size_t row, std::string_view ip)
{
    TPrinterInfo& printer = at(row);
    const std::string old = std::exchange(printer.IP, std::string(ip));
    if (auto found = rowsByIp_.find(old); found != rowsByIp_.end()) {
        std::erase(found->second, row);
        // The emptied entry is erased so that the front() calls elsewhere never see an empty list.
        if (found->second.empty())
            rowsByIp_.erase(found);
    }
    std::vector<std::size_t>& rows = rowsByIp_[printer.IP];
    // Inserting at lower_bound keeps the rows sorted, so front() stays the lowest row.
    rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
}

ByteString PrinterCaption(const TPrinterInfo& printer)
{
    if (printer.ModelName.empty())
        return printer.IP;
    if (printer.Location.empty())
        return printer.ModelName + " (" + printer.IP + ")";
    return printer.Location + " (" + printer.ModelName + ", " + printer.IP + ")";
}

} // namespace receiptnet
