// SPDX-License-Identifier: Apache-2.0
// Job files read whole, whatever their size or kind, up to the limit.

#include "job_sources/job_file.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace receiptnet::job_sources {
namespace {

constexpr std::size_t kLimit = std::size_t(kMaxJobFileBytes);

// Bytes that differ from one position to the next, so that a piece read
// twice or skipped shows.
ByteString pattern(std::size_t size)
{
    ByteString bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

struct JobFileCase {
    const char* name;
    std::size_t size;
    bool read; // false: refused as too large
};

class JobFileTest : public ::testing::TestWithParam<JobFileCase> {
protected:
    QTemporaryDir folder;
    QString path = folder.filePath("job.bin");
};

TEST_P(JobFileTest, RegularFileIsReadWholeOrRefusedPastTheLimit)
{
    const ByteString bytes = pattern(GetParam().size);
    std::ofstream(path.toStdString(), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    if (GetParam().read)
        EXPECT_EQ(readJobFile(path), bytes);
    else
        EXPECT_THROW(readJobFile(path), std::runtime_error);
}

// A pipe tells no size: it is read as it comes, across pieces, and refused
// once it passes the limit.
TEST_P(JobFileTest, PipeIsReadWholeOrRefusedPastTheLimit)
{
    ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    const ByteString bytes = pattern(GetParam().size);
    std::thread writer([&] {
        std::ofstream pipe(path.toStdString(), std::ios::binary);
        pipe.write(bytes.data(), std::streamsize(bytes.size()));
    });
    if (GetParam().read)
        EXPECT_EQ(readJobFile(path), bytes);
    else
        EXPECT_THROW(readJobFile(path), std::runtime_error);
    writer.join();
}

INSTANTIATE_TEST_SUITE_P(Sizes, JobFileTest,
                         ::testing::Values(JobFileCase{"Empty", 0, true}, JobFileCase{"OneByte", 1, true},
                                           JobFileCase{"SeveralPieces", 200 * 1024 + 3, true},
                                           JobFileCase{"AtTheLimit", kLimit, true},
                                           JobFileCase{"OneBytePastTheLimit", kLimit + 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JobFileErrorTest, MissingFileIsNamedInTheError)
{
    try {
        readJobFile("/nonexistent/receipt.bin");
        FAIL() << "a missing file was read";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/receipt.bin"), std::string::npos);
    }
}

} // namespace
} // namespace receiptnet::job_sources
