// SPDX-License-Identifier: Apache-2.0
#include "decoder_messages.h"

#include <cstdio>

#include <sys/mman.h>
#include <unistd.h>

namespace receiptnet::cli {
namespace {

// A damaged file can make a decoder complain once per row; the first lines
// say what went wrong.
constexpr std::size_t kKeptBytes = 400;

} // namespace

DecoderMessages::DecoderMessages()
{
    std::fflush(stderr);
    captured_ = memfd_create("decoder-messages", MFD_CLOEXEC);
    if (captured_ < 0)
        return; // then the lines go where they always went
    savedStandardError_ = dup(STDERR_FILENO);
    if (savedStandardError_ < 0 || dup2(captured_, STDERR_FILENO) < 0) {
        close(captured_);
        captured_ = -1;
    }
}

DecoderMessages::~DecoderMessages()
{
    if (captured_ < 0)
        return;
    std::fflush(stderr);
    dup2(savedStandardError_, STDERR_FILENO);
    close(savedStandardError_);
    close(captured_);
}

std::string DecoderMessages::text() const
{
    if (captured_ < 0)
        return {};
    std::fflush(stderr);
    char bytes[kKeptBytes];
    const ssize_t got = pread(captured_, bytes, sizeof bytes, 0);
    std::string out;
    for (ssize_t i = 0; i < got; ++i) {
        if (bytes[i] != '\n')
            out += bytes[i];
        else if (i + 1 < got)
            out += "; ";
    }
    return out;
}

} // namespace receiptnet::cli
