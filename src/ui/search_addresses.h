// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <vector>

namespace receiptnet::ui {

/// Which of this computer's addresses the window offers to search from.
enum class SearchScope {
    AllInterfaces, // every IPv4 address of the interface table
    LoopbackOnly,  // 127.0.0.1 alone: nothing a search sends leaves the computer
};

/// addresses reordered for the interface list: the others first, loopback
/// last, each group in the given order. A host name that resolves to
/// 127.0.1.1 alone would leave only loopback to pick, so the list comes from
/// the interface table instead.
std::vector<std::string> loopbackLast(std::vector<std::string> addresses);

/// The addresses the interface list shows for scope, the first to be selected.
std::vector<std::string> searchAddresses(SearchScope scope);

} // namespace receiptnet::ui
