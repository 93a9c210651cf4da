// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace receiptnet::sim {

/// Owns one open file descriptor and closes it.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        FileDescriptor(std::move(other)).swap(*this);
        return *this;
    }

    /// The descriptor, -1 when none is held.
    int get() const { return fd_; }
    /// True while a descriptor is held.
    explicit operator bool() const { return fd_ >= 0; }

private:
    void swap(FileDescriptor& other) noexcept { std::swap(fd_, other.fd_); }

    int fd_ = -1;
};

/// Passes a system call's result through, or throws std::system_error with errno when it failed.
inline int orThrow(int result, const std::string& what)
{
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), what);
    return result;
}

} // namespace receiptnet::sim
