// SPDX-License-Identifier: Apache-2.0
#include "render/rendered_receipt.h"

#include "render/receipt_renderer.h"

#include <cstring>

namespace receiptnet::render {

RenderedReceipt renderReceipt(std::string_view job, const PrinterModel& model)
{
    DrawnReceipt drawn = drawReceipt(job, model);
    // takeImage clears the paper after copying it, so the drawn rows are not held twice; the notes
    // move over as they were drawn.
    return {takeImage(drawn.paper), std::move(drawn.notes)};
}

QImage takeImage(Paper& paper)
{
    // A job that feeds no paper still gets a one-row image; each pixel is one byte, an index into
    // the ink colours set below.
    QImage image(paper.width(), std::max(paper.length(), 1), QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (const InkColour& colour : kInkColours)
        colours.append(qRgb(colour.red, colour.green, colour.blue));
    image.setColorTable(colours);
    // Every row is copied over, so only paper never fed needs clearing.
    if (paper.length() == 0)
        image.fill(0);
    for (int y = 0; y < paper.length(); ++y)
        std::memcpy(image.scanLine(y), paper.rowAt(y), std::size_t(paper.width()));
    paper.clear();
    // The paper has one resolution, used for both axes.
    image.setDotsPerMeterX(paper.dotsPerMetre());
    image.setDotsPerMeterY(paper.dotsPerMetre());
    return image;
}

} // namespace receiptnet::render
