// SPDX-License-Identifier: Apache-2.0
#include "discovery/refusal_tally.h"

namespace receiptnet::discovery {

void RefusalTally::add(std::string_view sender)
{
    // A listed sender keeps counting after the list is full.
    if (const auto found = bySender_.find(sender); found != bySender_.end()) {
        ++senders_[found->second].refusals;
        return;
    }
    // Past listedSenders_ distinct senders, a new one is never listed.
    if (senders_.size() >= listedSenders_) {
        ++otherRefusals_;
        return;
    }
    // The index is the size before push_back, so it names the new entry.
    bySender_.emplace(std::string(sender), senders_.size());
    senders_.push_back({std::string(sender), 1});
}

} // namespace receiptnet::discovery
