// SPDX-License-Identifier: Apache-2.0
#include "note_listing.h"

#include <cstdio>

namespace receiptnet::cli {

void listNotes(const std::vector<render::RenderNote>& notes)
{
    // Prints nothing for an empty list; otherwise one line per note, in the order given.
    for (const auto& note : notes)
        std::printf("offset %zu: %s\n", note.offset, note.text.c_str());
}

} // namespace receiptnet::cli
