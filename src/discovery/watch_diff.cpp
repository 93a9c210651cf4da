// SPDX-License-Identifier: Apache-2.0
#include "discovery/watch_diff.h"

#include <algorithm>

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
    ++pass_;
    std::vector<WatchEvent> events;
    for (const TPrinterInfo* printer : heard) {
        std::string key = keyOf(*printer);
        std::vector<RecordField> record = recordFields(*printer);
        const auto found = byKey_.find(key);
        if (found == byKey_.end()) {
            events.push_back({WatchEvent::Kind::Added, key, *printer, {}, {}});
            remember(std::move(key), *printer, std::move(record));
            continue;
        }
        Known& known = *found->second;
        if (known.lastHeard == pass_)
            continue; // two rows for one printer in a pass: the first speaks for it
        const std::uint64_t missed = pass_ - 1 - known.lastHeard;
        known.lastHeard = pass_;
        known_.splice(known_.end(), known_, found->second);
        if (missed >= kSilentPasses) {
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
    // Least recently heard first: walked from the back, only the printers
    // heard in the last few passes are looked at, not the whole table.
    std::vector<const Known*> silenced;
    for (auto it = known_.rbegin(); it != known_.rend() && pass_ - it->lastHeard <= kSilentPasses; ++it) {
        if (pass_ - it->lastHeard == kSilentPasses)
            silenced.push_back(&*it);
    }
    std::sort(silenced.begin(), silenced.end(),
              [](const Known* a, const Known* b) { return a->firstSeen < b->firstSeen; });
    for (const Known* known : silenced)
        events.push_back({WatchEvent::Kind::Silent, known->key, known->printer, {}, {}});
    return events;
}

void WatchDiff::remember(std::string key, const TPrinterInfo& printer, std::vector<RecordField> record)
{
    if (capacity_ == 0)
        return;
    if (known_.size() >= capacity_) {
        byKey_.erase(known_.front().key);
        known_.pop_front();
    }
    known_.push_back({key, printer, std::move(record), ++seen_, pass_});
    byKey_.emplace(std::move(key), std::prev(known_.end()));
}

} // namespace receiptnet::discovery
