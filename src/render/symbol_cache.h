// SPDX-License-Identifier: Apache-2.0
#pragma once

// The 2D symbols of one receipt, encoded once each. A job can print the
// symbol it stored as often as it likes, eight bytes a print, and each
// encoding of a full symbol costs zint a millisecond or more whether it fits
// the paper or not; so every distinct symbol (data and settings) is encoded
// once, and a receipt gets a stated budget of encoding work, past which its
// symbols are counted instead of drawn.

#include "render/barcode_symbols.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace receiptnet::render {

/// What encoding a 2D symbol gave: its modules, or why it cannot be drawn.
using EncodedSymbol = std::variant<SymbolMatrix, std::string>;

class SymbolCache {
public:
    /// Work units a receipt may spend encoding symbols: each encoding costs
    /// its data's bytes plus kEncodingCost. 256 KiB is dozens of the largest
    /// symbols a printer takes, and about a second of zint's time at most.
    static constexpr std::size_t kBudget = 256 * 1024;
    static constexpr std::size_t kEncodingCost = 1024;
    /// Distinct symbols kept at once; a receipt seldom has more than two.
    static constexpr std::size_t kKept = 16;

    /// The symbol of `data` under `settings` (the symbology and every
    /// setting that shapes it, as a few bytes): the one encoded before, or
    /// what `encode` gives, charged to the budget. Null once the budget is
    /// spent: then nothing is looked up or encoded.
    std::shared_ptr<const EncodedSymbol> find(std::string_view settings, std::string_view data,
                                              const std::function<EncodedSymbol()>& encode);

private:
    std::unordered_map<std::string, std::shared_ptr<const EncodedSymbol>> kept_;
    std::size_t spent_ = 0;
};

} // namespace receiptnet::render
