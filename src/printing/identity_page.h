// SPDX-License-Identifier: Apache-2.0
#pragma once

// A page that says which printer printed it: for someone standing in front
// of ten identical printers, its address large enough to read from a metre,
// then what the printer told about itself and when it was asked.

#include "text/byte_string.h"

#include <string>
#include <string_view>
#include <vector>

namespace receiptnet::printing {

/// One line of the page: a label, and the value as the printer holds it
/// (Windows-1252).
struct IdentityLine {
    std::string label;
    ByteString value;
};

/// The page's job: initialised, Windows-1252 selected, everything centred;
/// the address at twice the width and height, then one line per item, then
/// `when`; fed past the cutter and cut. Control bytes in a value print as
/// "?": a printer's own text must not drive the printer.
ByteString identityPageJob(std::string_view address, const std::vector<IdentityLine>& lines, std::string_view when);

} // namespace receiptnet::printing
