#pragma once

#include <QImage>

#include <cstddef>
#include <string>
#include <vector>

namespace receiptnet::render {

/// Something about the job that the picture alone does not say: a command
/// drawn only as a note, one that was not drawn, or why rendering stopped.
struct RenderNote {
    std::size_t offset; ///< where the command starts in the job
    std::string text;
};

/// A job as the printer would print it.
struct RenderedReceipt {
    QImage picture; ///< 512 dots wide, one pixel a dot, 180 dpi
    std::vector<RenderNote> notes;
};

} // namespace receiptnet::render
