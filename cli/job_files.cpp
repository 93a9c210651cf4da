/*
 * Reads a job file whole, under a size cap, and renders a job to a PNG picture, turning the
 * renderer's notes into "offset N: text" lines. Both functions throw std::runtime_error naming the
 * path when they fail.
 */
#include "job_files.h"

#include "render/receipt_renderer.h"

#include <QFile>

#include <stdexcept>

namespace receiptnet::cli {

ByteString readJobFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    // Read one byte past the limit, so that a file still growing is caught too.
    const QByteArray bytes = file.read(kMaxJobFileBytes + 1);
    // A file of exactly 16 MiB reads 16777216 bytes and passes; a larger one reads 16777217 bytes
    // and is refused.
    if (bytes.size() > kMaxJobFileBytes)
        throw std::runtime_error(path.toStdString() + " is larger than 16 MiB, too large for a print job");
    return ByteString(bytes.constData(), std::size_t(bytes.size()));
}

std::vector<std::string> writePreview(const ByteString& job, const QString& pngPath)
{
    const render::RenderedReceipt receipt = render::renderReceipt(job);
    if (!receipt.picture.save(pngPath, "PNG"))
        throw std::runtime_error("cannot write " + pngPath.toStdString());
    std::vector<std::string> notes;
    // Notes keep the renderer's order.
    for (const auto& note : receipt.notes)
        notes.push_back("offset " + std::to_string(note.offset) + ": " + note.text);
    return notes;
}

} // namespace receiptnet::cli
