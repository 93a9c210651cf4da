// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "sim/job_drawer.h"
#include "sim/printer_simulator.h"

#include <filesystem>
#include <string>
#include <vector>

namespace receiptnet::app {

/// Simulated printers for a newcomer with no printer, running in this
/// process for as long as the window does. They sit on loopback addresses
/// and hear loopback senders only, so nothing of the demo reaches a network.
class DemoPrinters {
public:
    /// Starts the printers; their jobs are written to jobFolder. Throws
    /// std::system_error when their ports cannot be bound (another demo runs)
    /// or jobFolder cannot take jobs.
    explicit DemoPrinters(const std::filesystem::path& jobFolder);

    /// The addresses the printers answer at.
    const std::vector<std::string>& addresses() const { return addresses_; }

    /// Where the demo keeps its job files unless told otherwise: a folder of
    /// the running user's own, made ready. Throws std::runtime_error when
    /// there is none to be had.
    static std::filesystem::path defaultJobFolder();

private:
    sim::JobDrawer drawer_; // outlives the printers that hand it jobs
    sim::PrinterSimulator simulator_;
    std::vector<std::string> addresses_;
};

} // namespace receiptnet::app
