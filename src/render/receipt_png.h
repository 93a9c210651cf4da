// SPDX-License-Identifier: Apache-2.0
#pragma once

// The pictures of jobs as PNG files, for the command line and the simulated
// printers alike.

#include "render/printer_models.h"
#include "render/render_note.h"

#include <QString>

#include <filesystem>
#include <string_view>
#include <vector>

namespace receiptnet::render {

/// Where the picture of a job file goes: beside it, with .png for its
/// extension (never the job file itself).
QString pictureBeside(const QString& jobPath);

/// Draws a job as the printer would print it and writes the picture as a
/// PNG; returns the notes. Throws std::runtime_error when the picture cannot
/// be written.
std::vector<RenderNote> writeJobPicture(std::string_view job, const QString& pngPath,
                                        const PrinterModel& model = defaultPrinterModel());

/// Draws a kept job file as the receipt it prints, into the picture beside
/// it. For simulated printers, on their print threads: a failure is told on
/// standard error under the program's name, never thrown, so a job that
/// cannot be drawn never stops a printer.
void drawJobBeside(const std::filesystem::path& jobFile, const char* programName, const PrinterModel& model);

} // namespace receiptnet::render
