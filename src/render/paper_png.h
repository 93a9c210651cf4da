// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "render/paper.h"
#include "text/byte_string.h"

namespace receiptnet::render {

/// The paper as the bytes of a PNG file: the three inks as a palette, two
/// bits a dot, at 180 dpi; a paper never fed is one white row.
ByteString paperPng(const Paper& paper);

} // namespace receiptnet::render
