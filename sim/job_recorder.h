// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "sim/file_descriptor.h"
#include "text/byte_string.h"

#include <cstddef>
#include <filesystem>

namespace receiptnet::sim {

/// One print job as it arrives: its first bytes in memory, as many as the
/// simulator keeps for its observers, and all of it in a file when there is
/// a job folder, so that a job of any size costs a bounded amount of memory.
class JobRecorder {
public:
    /// Keeps keptBytes in memory; writes every byte to file unless it is empty.
    /// Throws std::system_error when the file cannot be made.
    JobRecorder(std::size_t keptBytes, std::filesystem::path file);

    JobRecorder(JobRecorder&&) noexcept = default;
    JobRecorder& operator=(JobRecorder&&) noexcept = default;

    /// Records the next bytes of the job. A file that can take no more (a
    /// full disk) keeps what it got; the job goes on.
    void append(const char* data, std::size_t size);

    /// Bytes received so far.
    std::size_t size() const { return size_; }
    /// The first bytes received, at most keptBytes.
    const ByteString& kept() const { return kept_; }
    ByteString takeKept() { return std::move(kept_); }
    /// The file the job is written to; empty when there is none.
    const std::filesystem::path& file() const { return file_; }

private:
    std::size_t keptBytes_;
    ByteString kept_;
    std::size_t size_ = 0;
    std::filesystem::path file_;
    FileDescriptor fd_;
};

} // namespace receiptnet::sim
