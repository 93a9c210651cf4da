#include "ui/maker_links.h"

// RECEIPTNET_VERSION and RECEIPTNET_DOC_FROM_BINDIR come from the build.

namespace receiptnet::ui {

const char* const kNoticeText = "receiptnet " RECEIPTNET_VERSION;

// The documentation installed with the program, found from the program's own
// folder so that it opens wherever the program was installed.
const char* const kWebCaption = "Documentation";
const char* const kWebAddress = RECEIPTNET_DOC_FROM_BINDIR "/README.md";

// The project has no mail address, so the link shows nothing and opens nothing.
const char* const kMailCaption = "";
const char* const kMailAddress = "";

} // namespace receiptnet::ui
