// SPDX-License-Identifier: Apache-2.0
#pragma once

// Refusals heard in a pass of discovery (replies with a non-zero status),
// counted by sender: a printer that refuses every datagram of a flood is
// one printer to tell the user about, not a line per datagram.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace receiptnet::discovery {

class RefusalTally {
public:
    struct Sender {
        std::string address; // dotted
        std::uint64_t refusals = 0;
    };

    /// Refusals from a sender not among the first listedSenders are counted
    /// together: every refusal costs no memory past that bound, whatever
    /// addresses a flood comes from.
    explicit RefusalTally(std::size_t listedSenders = 1000) : listedSenders_(listedSenders) {}

    /// Counts one refusal from sender.
    void add(std::string_view sender);

    /// The senders counted one by one, in the order they first refused.
    const std::vector<Sender>& senders() const { return senders_; }
    /// Refusals from senders beyond the listed ones.
    std::uint64_t otherRefusals() const { return otherRefusals_; }

private:
    std::size_t listedSenders_;
    std::vector<Sender> senders_;
    struct AddressHash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    std::unordered_map<std::string, std::size_t, AddressHash, std::equal_to<>> bySender_;
    std::uint64_t otherRefusals_ = 0;
};

} // namespace receiptnet::discovery
