// SPDX-License-Identifier: Apache-2.0
#include "sim/job_recorder.h"

#include <fcntl.h>

#include <algorithm>

namespace receiptnet::sim {

JobRecorder::JobRecorder(std::size_t keptBytes, std::filesystem::path file)
    : keptBytes_(keptBytes)
    , file_(std::move(file))
{
    // With an empty path the job is kept in memory only, and fd_ stays closed.
    if (!file_.empty())
        fd_ = FileDescriptor(orThrow(::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644),
                                     "creating " + file_.string()));
}

void JobRecorder::append(const char* data, std::size_t size)
{
    size_ += size;
    // Example: with keptBytes 100 and 90 already kept, 30 arriving bytes keep 10 more, while size_
    // counts all 30.
    kept_.append(data, std::min(size, keptBytes_ - kept_.size()));
    for (std::size_t done = 0; fd_ && done < size;) {
        const ssize_t written = ::write(fd_.get(), data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A failed or zero-byte write closes the file for good. fd_ then tests false, so later
        // appends only count and keep bytes.
        if (written <= 0) {
            fd_ = FileDescriptor();
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

} // namespace receiptnet::sim
