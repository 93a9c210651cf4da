// SPDX-License-Identifier: Apache-2.0
#pragma once

// The printers a loopback test searches for: the simulator's own printers,
// each shaped by the test before they start answering, and the fixture of
// the tests that search them and wait until every record is read whole.

#include "registry/printer_registry.h"
#include "sim/printer_simulator.h"
#include "support/event_loop.h"
#include "support/records_complete.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

namespace receiptnet::testing {

/// Adds printers 0 to count - 1 as PrinterSimulator::makePrinter makes them,
/// each handed to adjust with its number first, and starts the simulator.
inline void startSimulatedPrinters(sim::PrinterSimulator& simulator, std::size_t count,
                                   const std::function<void(std::size_t, sim::VirtualPrinter&)>& adjust = {})
{
    for (std::size_t i = 0; i < count; ++i) {
        sim::VirtualPrinter printer = sim::PrinterSimulator::makePrinter(i);
        if (adjust)
            adjust(i, printer);
        simulator.addPrinter(printer);
    }
    simulator.start();
}

/// A test against simulated printers on loopback: the simulator, started by
/// the test with the printers it shapes, and the wait for a search to end.
class SimulatedPrintersTest : public ::testing::Test {
protected:
    /// Starts printers 0 to count - 1, each handed to adjust with its number.
    void startPrinters(std::size_t count, const std::function<void(std::size_t, sim::VirtualPrinter&)>& adjust = {})
    {
        startSimulatedPrinters(simulator, count, adjust);
    }

    /// The address printer index answers at when it starts.
    static std::string address(std::size_t index) { return sim::PrinterSimulator::makePrinter(index).address; }

    /// Runs the event loop until the first count records of registry are
    /// complete; false when they are not within the time given.
    static bool waitUntilComplete(const PrinterRegistry& registry, std::size_t count, int milliseconds = 5000)
    {
        return spinUntil([&] { return recordsComplete(registry, count); }, milliseconds);
    }

    sim::PrinterSimulator simulator;
};

} // namespace receiptnet::testing
