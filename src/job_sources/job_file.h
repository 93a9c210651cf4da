// SPDX-License-Identifier: Apache-2.0
#pragma once

// Job files: the raw bytes a point-of-sale system would send to the print
// port, kept in a file, for the command line and the simulated printers.

#include "text/byte_string.h"

#include <QString>

namespace receiptnet::job_sources {

/// Job files larger than this are refused: a receipt is kilobytes, and the
/// whole file is held in memory to be sent or drawn.
inline constexpr qint64 kMaxJobFileBytes = 16 * 1024 * 1024;

/// The bytes of a job file, unchanged; throws std::runtime_error naming the
/// file when it cannot be read or is larger than kMaxJobFileBytes.
ByteString readJobFile(const QString& path);

} // namespace receiptnet::job_sources
