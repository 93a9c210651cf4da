// SPDX-License-Identifier: Apache-2.0
#include "render/symbol_cache.h"

namespace receiptnet::render {

std::shared_ptr<const EncodedSymbol> SymbolCache::find(std::string_view settings, std::string_view data,
                                                       const std::function<EncodedSymbol()>& encode)
{
    // Looking up costs a pass over the data too, so it is charged like an
    // encoding: a job that prints one stored symbol again and again finds it
    // through the settings' own copy and never comes here.
    const std::size_t cost = data.size() + kEncodingCost;
    if (spent_ + cost > kBudget)
        return nullptr;
    spent_ += cost;
    std::string key(settings);
    key += '\0';
    key += data;
    if (const auto found = kept_.find(key); found != kept_.end())
        return found->second;
    if (kept_.size() >= kKept)
        kept_.clear();
    auto symbol = std::make_shared<const EncodedSymbol>(encode());
    kept_.emplace(std::move(key), symbol);
    return symbol;
}

} // namespace receiptnet::render
