// SPDX-License-Identifier: Apache-2.0
#pragma once

// What each simulated printer's configuration holds, told whenever it has
// changed, so that someone trying the tool sees a printer take its new
// settings and move to its new address.

#include "sim/virtual_printer.h"

#include <functional>
#include <string>
#include <vector>

namespace receiptnet::sim {

/// One line: the address the printer was added with, where it answers now,
/// its TCP/IP settings with their flags spelled out, its location and its
/// administrator (controls shown as "?").
std::string settingsLine(const std::string& addedAs, const VirtualPrinter& printer);

/// Remembers what each printer's configuration held at the last look.
class SettingsWatch {
public:
    /// The printers as they were added.
    explicit SettingsWatch(const std::vector<VirtualPrinter>& printers);

    /// Looks at every printer once through now(addedAs), which gives its
    /// settings as they are now; returns a line for each whose configuration
    /// changed since the last look, in the order they were added.
    std::vector<std::string> look(const std::function<VirtualPrinter(const std::string&)>& now);

private:
    // What a configuration can change: the settings, and where the printer
    // answers once it has taken a new address.
    struct Configuration {
        std::string address;
        PrinterSettings settings;

        friend bool operator==(const Configuration&, const Configuration&) = default;
    };
    struct Seen {
        std::string addedAs;
        Configuration configuration;
    };

    std::vector<Seen> seen_;
};

} // namespace receiptnet::sim
