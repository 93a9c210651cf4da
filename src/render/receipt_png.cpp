#include "render/receipt_png.h"

#include "job_sources/job_file.h"
#include "render/receipt_renderer.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace receiptnet::render {
namespace {

// Qt takes 0-100 and hands zlib value * 9 / 91, so this is zlib's level 3.
// On a 512 x 1579 receipt, mostly white, it wrote 18.9 KB in 2.7-3.9 ms of
// CPU where Qt's default (level 6) wrote 16.4 KB in 6.1-8.9 ms; level 1
// saved nothing more in time and wrote 30 KB.
constexpr int kPngCompression = 31;

} // namespace

QString pictureBeside(const QString& jobPath)
{
    const QFileInfo job(jobPath);
    const QString picture = job.dir().filePath(job.completeBaseName() + ".png");
    return QFileInfo(picture) == job ? jobPath + ".png" : picture;
}

std::vector<RenderNote> writeJobPicture(std::string_view job, const QString& pngPath)
{
    RenderedReceipt receipt = renderReceipt(job);
    QImageWriter writer(pngPath, "png");
    writer.setCompression(kPngCompression);
    if (!writer.write(receipt.picture))
        throw std::runtime_error("cannot write " + pngPath.toStdString() + ": " + writer.errorString().toStdString());
    return std::move(receipt.notes);
}

void drawJobBeside(const std::filesystem::path& jobFile, const char* programName)
{
    const QString path = QString::fromStdString(jobFile.string());
    try {
        writeJobPicture(job_sources::readJobFile(path), pictureBeside(path));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: no picture of %s: %s\n", programName, jobFile.c_str(), error.what());
    }
}

} // namespace receiptnet::render
