// SPDX-License-Identifier: Apache-2.0
#pragma once

// A drawn receipt as a QImage, for the tests, the benchmarks and anything
// else that looks at it through Qt Gui.

#include "render/paper.h"
#include "render/render_note.h"

#include <QImage>

#include <string_view>
#include <vector>

namespace receiptnet::render {

/// A job as the printer would print it.
struct RenderedReceipt {
    QImage picture; ///< the print width across, one pixel a dot; colour indices are Ink values
    std::vector<RenderNote> notes;
};

/// drawReceipt's paper as a picture.
RenderedReceipt renderReceipt(std::string_view job, const PrinterModel& model = defaultPrinterModel());

/// The paper as a picture: white paper, black print, blue notes. The paper
/// is left empty, its memory given back.
QImage takeImage(Paper& paper);

} // namespace receiptnet::render
