// SPDX-License-Identifier: Apache-2.0
#pragma once

// The extended functions that put something on paper: GS ( k, the 2D
// symbols, and GS ( L / GS 8 L, graphics through the print buffer. Each
// reads its function bytes and drives the printer.

#include "render/command_table.h"

namespace receiptnet::render {

/// GS ( k pL pH cn fn ...: a symbol's settings, its data, or printing it.
void symbolFunction(ReceiptPrinter& printer, const Parameters& p);

/// GS ( L pL pH m fn ...
void graphicsFunction(ReceiptPrinter& printer, const Parameters& p);

/// GS 8 L p1 p2 p3 p4 m fn ...: GS ( L with a 32-bit length.
void longGraphicsFunction(ReceiptPrinter& printer, const Parameters& p);

} // namespace receiptnet::render
