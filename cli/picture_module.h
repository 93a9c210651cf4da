// SPDX-License-Identifier: Apache-2.0
#pragma once

// Reading pictures lives in a module of its own, loaded on first use: it
// needs Qt Gui, and with it X11, EGL, fontconfig and some forty other shared
// objects whose loading was most of every command's start-up. Only
// print --image loads it.

#include "job_sources/picture_options.h"
#include "text/byte_string.h"

#include <QString>

#include <string>
#include <variant>

namespace receiptnet::cli {

/// The one line that says what went wrong, for the command to put its name
/// in front of.
struct PictureFailure {
    std::string why;
};

/// The module's functions.
struct PictureFunctions {
    /// The print job of the picture file at `path` (PNG, JPEG, BMP, ...).
    std::variant<ByteString, PictureFailure> (*pictureJob)(const QString& path,
                                                        const job_sources::PictureOptions& options);
};

/// Loads the module beside the program (or where it is installed) once and
/// returns its functions; throws std::runtime_error naming the module and
/// the loader's reason when it cannot.
const PictureFunctions& pictureFunctions();

} // namespace receiptnet::cli

/// The module's one entry point.
extern "C" const receiptnet::cli::PictureFunctions* receiptnet_picture_functions();
