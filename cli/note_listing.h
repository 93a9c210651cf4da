// SPDX-License-Identifier: Apache-2.0
#pragma once

// The notes of a preview as the command line lists them: what the picture
// shows in blue, with where in the job each came from.

#include "render/render_note.h"

#include <vector>

namespace receiptnet::cli {

/// One line a note on standard output: "offset N: text".
void listNotes(const std::vector<render::RenderNote>& notes);

} // namespace receiptnet::cli
