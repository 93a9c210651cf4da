#pragma once

// Jobs and pictures that come from files, and the preview of a job.

#include "text/byte_string.h"

#include <QString>

#include <string>
#include <vector>

namespace receiptnet::cli {

/// Job files larger than this are refused: a receipt is kilobytes, and the
/// whole file is held in memory to be sent or drawn.
inline constexpr qint64 kMaxJobFileBytes = 16 * 1024 * 1024;

/// The bytes of a job file, unchanged; throws std::runtime_error naming the
/// file when it cannot be read or is too large.
ByteString readJobFile(const QString& path);

/// Draws a job as the printer would print it and writes the picture as a
/// PNG; returns the notes as "offset N: text" lines. Throws
/// std::runtime_error when the picture cannot be written. Needs a
/// QGuiApplication.
std::vector<std::string> writePreview(const ByteString& job, const QString& pngPath);

} // namespace receiptnet::cli
