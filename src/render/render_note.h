// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <string>

namespace receiptnet::render {

/// Something about the job that the picture alone does not say: a command
/// drawn only as a note, one that was not drawn, or why rendering stopped.
struct RenderNote {
    std::size_t offset; ///< where the command starts in the job
    std::string text;
};

} // namespace receiptnet::render
