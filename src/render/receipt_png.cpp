// SPDX-License-Identifier: Apache-2.0
#include "render/receipt_png.h"

#include "job_sources/job_file.h"
#include "render/paper_png.h"
#include "render/receipt_renderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace receiptnet::render {

QString pictureBeside(const QString& jobPath)
{
    const QFileInfo job(jobPath);
    const QString picture = job.dir().filePath(job.completeBaseName() + ".png");
    // When the job file itself ends in .png the picture would overwrite it, so .png is appended
    // instead: receipt.png gets receipt.png.png.
    return QFileInfo(picture) == job ? jobPath + ".png" : picture;
}

std::vector<RenderNote> writeJobPicture(std::string_view job, const QString& pngPath, const PrinterModel& model)
{
    DrawnReceipt receipt = drawReceipt(job, model);
    const ByteString png = paperPng(receipt.paper);
    QFile file(pngPath);
    // The write must take every byte; a short write counts as a failure.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(png.data(), qint64(png.size())) == qint64(png.size());
    // Closing flushes buffered bytes, so an error that only shows on close is caught by the
    // error() check below.
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        throw std::runtime_error("cannot write " + pngPath.toStdString() + ": " + file.errorString().toStdString());
    return std::move(receipt.notes);
}

void drawJobBeside(const std::filesystem::path& jobFile, const char* programName, const PrinterModel& model)
{
    const QString path = QString::fromStdString(jobFile.string());
    try {
        // Any std::exception from reading, drawing or writing is caught here and reported, so the
        // calling print thread goes on.
        writeJobPicture(job_sources::readJobFile(path), pictureBeside(path), model);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: no picture of %s: %s\n", programName, jobFile.c_str(), error.what());
    }
}

} // namespace receiptnet::render
