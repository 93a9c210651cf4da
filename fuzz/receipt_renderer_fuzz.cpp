// SPDX-License-Identifier: Apache-2.0
// Any bytes as a print job: the renderer must end, within its bounds, on
// whatever a network client sends a printer.

#include "render/paper.h"
#include "render/receipt_renderer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace receiptnet::render;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto receipt = drawReceipt(std::string_view(reinterpret_cast<const char*>(data), size));
    if (receipt.paper.length() > receipt.paper.maxLength() || receipt.notes.size() > 101)
        std::abort();
    for (const auto& note : receipt.notes)
        if (note.offset > size)
            std::abort();
    return 0;
}
