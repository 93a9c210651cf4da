// SPDX-License-Identifier: Apache-2.0
#pragma once

// The print options for jobs that come from files: --file, --image with
// --width and --threshold or --dither, and --preview for any job.

#include "text/byte_string.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <optional>

namespace receiptnet::cli {

class FileJobOptions {
public:
    FileJobOptions();

    void addTo(QCommandLineParser& parser) const;

    /// How many of --file and --image are set, for the one-job-at-a-time check.
    int jobsChosen(const QCommandLineParser& parser) const;

    /// Reads the job that --file or --image chose into `job` (left empty
    /// when neither did). On a wrong option (exit code 2) or a file that
    /// cannot be read (exit code 1), says why on standard error and returns
    /// the exit code.
    std::optional<int> read(const QCommandLineParser& parser, std::optional<ByteString>& job) const;

    /// Writes the preview of `job` when --preview asks for one; on failure
    /// says why on standard error and returns exit code 1.
    std::optional<int> writePreview(const QCommandLineParser& parser, const ByteString& job) const;

private:
    QCommandLineOption file_;
    QCommandLineOption image_;
    QCommandLineOption width_;
    QCommandLineOption threshold_;
    QCommandLineOption dither_;
    QCommandLineOption preview_;
};

} // namespace receiptnet::cli
