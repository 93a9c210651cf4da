#pragma once

// Watching the network: after each pass of discovery, what changed since the
// pass before. A printer is followed by its MAC address, so one that moved
// to another address shows as a changed IP rather than as one printer gone
// and another come.

#include "discovery/record_fields.h"
#include "registry/printer_info.h"
#include "registry/printer_registry.h"

#include <cstddef>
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
    /// network and may change with every pass, so the table of known printers
    /// has the registry's bound; a printer first heard when it is full is
    /// not followed.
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
        unsigned missedPasses = 0;
        bool silent = false;
    };

    std::size_t capacity_;
    std::vector<Known> known_;
    std::unordered_map<std::string, std::size_t> byKey_;
};

} // namespace receiptnet::discovery
