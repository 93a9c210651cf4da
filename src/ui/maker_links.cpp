// SPDX-License-Identifier: Apache-2.0
#include "ui/maker_links.h"

// RECEIPTNET_VERSION comes from the build.

namespace receiptnet::ui {

const char* const kNoticeText = "receiptnet " RECEIPTNET_VERSION;

// The documentation installed with the program, or, for a program run from
// its build tree, the sources' copy.
const char* const kWebCaption = "Documentation";
const char* const kWebAddress = "README.md";

// The project has no mail address, so the link shows nothing and opens nothing.
const char* const kMailCaption = "";
const char* const kMailAddress = "";

} // namespace receiptnet::ui
