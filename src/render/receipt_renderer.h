#pragma once

#include "render/rendered_receipt.h"

#include <string_view>

namespace receiptnet::render {

/// Reads a job's bytes as an 80 mm printer of this family would and draws
/// the paper. Never throws on any bytes: what cannot be drawn becomes a
/// note, a command whose length cannot be known ends the rendering, and the
/// paper stops at 2 m.
RenderedReceipt renderReceipt(std::string_view job);

} // namespace receiptnet::render
