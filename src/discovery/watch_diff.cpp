#include "discovery/watch_diff.h"

namespace receiptnet::discovery {
namespace {

// A printer whose identity reply never came has no MAC address to follow.
std::string keyOf(const TPrinterInfo& printer)
{
    return printer.MACAddress.empty() ? printer.IP : printer.MACAddress;
}

} // namespace

std::vector<WatchEvent> WatchDiff::afterPass(const std::vector<const TPrinterInfo*>& heard)
{
    std::vector<WatchEvent> events;
    std::vector<bool> heardNow(known_.size(), false);
    for (const TPrinterInfo* printer : heard) {
        std::string key = keyOf(*printer);
        std::vector<RecordField> record = recordFields(*printer);
        const auto found = byKey_.find(key);
        if (found == byKey_.end()) {
            if (known_.size() >= capacity_)
                continue;
            byKey_.emplace(key, known_.size());
            heardNow.push_back(true);
            events.push_back({WatchEvent::Kind::Added, key, *printer, {}, {}});
            known_.push_back({std::move(key), *printer, std::move(record)});
            continue;
        }
        Known& known = known_[found->second];
        if (heardNow[found->second])
            continue; // two rows for one printer in a pass: the first speaks for it
        heardNow[found->second] = true;
        known.missedPasses = 0;
        if (known.silent) {
            known.silent = false;
            events.push_back({WatchEvent::Kind::Added, key, *printer, {}, {}});
        } else {
            for (std::size_t i = 0; i < record.size(); ++i) {
                if (record[i] != known.record[i])
                    events.push_back({WatchEvent::Kind::Changed, key, *printer, known.record[i], record[i]});
            }
        }
        known.printer = *printer;
        known.record = std::move(record);
    }
    for (std::size_t i = 0; i < known_.size(); ++i) {
        Known& known = known_[i];
        if (heardNow[i] || known.silent)
            continue;
        if (++known.missedPasses == kSilentPasses) {
            known.silent = true;
            events.push_back({WatchEvent::Kind::Silent, known.key, known.printer, {}, {}});
        }
    }
    return events;
}

} // namespace receiptnet::discovery
