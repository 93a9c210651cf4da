// SPDX-License-Identifier: Apache-2.0
#pragma once

// Picture decoders (libpng's own error handler among them) write straight
// to standard error, ahead of the message that explains the failure. While
// one of these lives (around one picture's read, when nothing else writes)
// standard error goes to an unnamed file instead, whose first lines can go
// into that message or be dropped with a picture that was read after all.

#include <string>

namespace receiptnet::cli {

class DecoderMessages {
public:
    DecoderMessages();
    /// Gives standard error back.
    ~DecoderMessages();
    DecoderMessages(const DecoderMessages&) = delete;
    DecoderMessages& operator=(const DecoderMessages&) = delete;

    /// What was written so far, its lines joined by "; "; empty if nothing.
    std::string text() const;

private:
    int savedStandardError_ = -1;
    int captured_ = -1;
};

} // namespace receiptnet::cli
