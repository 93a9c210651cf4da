// SPDX-License-Identifier: Apache-2.0
#pragma once

// Watching the network: after each pass of discovery, what changed since the
// pass before. A printer is followed by its MAC address, so one that moved
// to another address shows as a changed IP rather than as one printer gone
// and another come.

#include "discovery/record_fields.h"
#include "registry/printer_info.h"
#include "registry/printer_registry.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace receiptnet::discovery {

struct WatchEvent {
    enum class Kind {
        Added,   // first heard, or heard again after it had gone silent
        Changed, // one field differs from the last pass that heard it
        Silent,  // not heard for kSilentPasses passes in a row
    };
    Kind kind;
    std::string key;      // the MAC address, or the IP of a printer that never told its MAC
    TPrinterInfo printer; // the record as last heard
    RecordField before;   // Changed only
    RecordField after;    // Changed only
};

/// Passes in a row without an answer before a printer counts as silent: a
/// single lost probe or answer is no news.
inline constexpr unsigned kSilentPasses = 2;

class WatchDiff {
public:
    /// capacity: the most printers followed. A record's MAC comes from the
    /// network and may change with every pass, so the table of known
    /// printers has the registry's bound; when it is full, the printer heard
    /// least recently is forgotten to make room, so that a host answering
    /// with a new MAC each time can never keep a new printer from being
    /// reported. A forgotten printer that answers again is added again.
    explicit WatchDiff(std::size_t capacity = kMaxPrinters) : capacity_(capacity) {}

    /// The changes a pass brought, given the records that answered in it:
    /// additions and changes in the order of heard, then silences in the
    /// order the printers were first seen.
    std::vector<WatchEvent> afterPass(const std::vector<const TPrinterInfo*>& heard);

private:
    struct Known {
        std::string key;
        TPrinterInfo printer;
        std::vector<RecordField> record;
        std::uint64_t firstSeen = 0; // orders the silences
        std::uint64_t lastHeard = 0; // the pass that last heard it
    };
    using KnownList = std::list<Known>;

    void remember(std::string key, const TPrinterInfo& printer, std::vector<RecordField> record);

    std::size_t capacity_;
    std::uint64_t pass_ = 0;
    std::uint64_t seen_ = 0;
    KnownList known_; // least recently heard first
    std::unordered_map<std::string, KnownList::iterator> byKey_;
};

} // namespace receiptnet::discovery
