#include "render/job_pictures.h"

#include "render/receipt_renderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace receiptnet::render {

ByteString readJobFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    // Read in pieces rather than asking for the limit at once, which would
    // reserve 16 MiB for a receipt of a few kilobytes; going on until the
    // end or one byte past the limit also catches a file still growing.
    constexpr qint64 kPiece = 64 * 1024;
    ByteString bytes;
    char piece[kPiece];
    qint64 got = 0;
    while ((got = file.read(piece, kPiece)) > 0) {
        bytes.append(piece, std::size_t(got));
        if (bytes.size() > std::size_t(kMaxJobFileBytes))
            throw std::runtime_error(path.toStdString() + " is larger than 16 MiB, too large for a print job");
    }
    if (got < 0)
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    return bytes;
}

QString pictureBeside(const QString& jobPath)
{
    const QFileInfo job(jobPath);
    const QString picture = job.dir().filePath(job.completeBaseName() + ".png");
    return QFileInfo(picture) == job ? jobPath + ".png" : picture;
}

std::vector<RenderNote> writeJobPicture(std::string_view job, const QString& pngPath)
{
    RenderedReceipt receipt = renderReceipt(job);
    if (!receipt.picture.save(pngPath, "PNG"))
        throw std::runtime_error("cannot write " + pngPath.toStdString());
    return std::move(receipt.notes);
}

void drawJobBeside(const std::filesystem::path& jobFile, const char* programName)
{
    const QString path = QString::fromStdString(jobFile.string());
    try {
        writeJobPicture(readJobFile(path), pictureBeside(path));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: no picture of %s: %s\n", programName, jobFile.c_str(), error.what());
    }
}

} // namespace receiptnet::render
