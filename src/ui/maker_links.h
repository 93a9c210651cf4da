#pragma once

// The bottom line of the main window: a notice, a mail link and a web link.
// Change them here; the window takes its captions and addresses from these
// alone. An empty address leaves its label blank and its click doing nothing.
// RECEIPTNET_VERSION and RECEIPTNET_DOC_DIR come from the build.

namespace receiptnet::ui {

/// The notice line (Label4).
inline constexpr const char* kNoticeText = "receiptnet " RECEIPTNET_VERSION;

/// The web link (Label3): the documentation installed with the program.
inline constexpr const char* kWebCaption = "Documentation";
inline constexpr const char* kWebAddress = "file://" RECEIPTNET_DOC_DIR "/README.md";

/// The mail link (Label6): the project has no mail address, so none is shown.
inline constexpr const char* kMailCaption = "";
inline constexpr const char* kMailAddress = "";

} // namespace receiptnet::ui
