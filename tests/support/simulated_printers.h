#pragma once

// The printers a loopback test searches for: the simulator's own printers,
// each shaped by the test before they start answering.

#include "sim/printer_simulator.h"

#include <cstddef>
#include <functional>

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

} // namespace receiptnet::testing
