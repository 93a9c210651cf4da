// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "render/paper.h"
#include "render/printer_models.h"
#include "render/render_note.h"

#include <string_view>
#include <vector>

namespace receiptnet::render {

/// A job as the printer would print it: the paper and what it does not say.
struct DrawnReceipt {
    Paper paper;
    std::vector<RenderNote> notes;
};

/// Reads a job's bytes as a printer of this family, of that model, would and draws
/// the paper. Never throws on any bytes: what cannot be drawn becomes a
/// note (a note repeated is counted, not drawn again), an unknown ESC, GS or
/// FS pair is read as its two bytes, a form of a known command whose length
/// cannot be known ends the rendering, and the paper stops at 2 m.
DrawnReceipt drawReceipt(std::string_view job, const PrinterModel& model = defaultPrinterModel());

} // namespace receiptnet::render
