// SPDX-License-Identifier: Apache-2.0
#include "job_sources/job_file.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace receiptnet::job_sources {

ByteString readJobFile(const QString& path)
{
    const auto failure = [&](const QFile& file) {
        return std::runtime_error("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    };
    const auto tooLarge = [&] {
        return std::runtime_error(path.toStdString() + " is larger than 16 MiB, too large for a print job");
    };
    // Unbuffered: the bytes go from the file straight into the job, never
    // through a copy of Qt's.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw failure(file);
    // The file's size sizes the job, with one byte more so that the read
    // that finds the end needs no room of its own; a file that grows
    // meanwhile, or a pipe that tells no size, is followed as far as the
    // limit by doubling.
    constexpr std::size_t kFirstGuess = 64 * 1024;
    constexpr auto kLimit = std::size_t(kMaxJobFileBytes);
    const std::size_t told = file.isSequential() ? 0 : std::size_t(file.size());
    if (told > kLimit)
        throw tooLarge();
    ByteString bytes(told > 0 ? told + 1 : kFirstGuess, '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size())
            bytes.resize(std::min(bytes.size() * 2, kLimit + 1));
        const qint64 got = file.read(bytes.data() + have, qint64(bytes.size() - have));
        if (got < 0)
            throw failure(file);
        if (got == 0)
            break;
        have += std::size_t(got);
        if (have > kLimit)
            throw tooLarge();
    }
    bytes.resize(have);
    return bytes;
}

} // namespace receiptnet::job_sources
