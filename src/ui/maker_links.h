// SPDX-License-Identifier: Apache-2.0
#pragma once

// The bottom line of the main window: a notice, a web link and a mail link.
// Change them in maker_links.cpp; the window takes its captions and addresses
// from these alone. An empty address leaves its label's click doing nothing.

namespace receiptnet::ui {

/// The notice line (Label4).
extern const char* const kNoticeText;

/// The web link (Label3): its caption and the address it opens; a relative
/// address names a file of the program's documentation (documentationFile()).
extern const char* const kWebCaption;
extern const char* const kWebAddress;

/// The mail link (Label6): its caption and the address a new message goes to.
extern const char* const kMailCaption;
extern const char* const kMailAddress;

} // namespace receiptnet::ui
