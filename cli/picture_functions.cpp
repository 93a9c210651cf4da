// SPDX-License-Identifier: Apache-2.0
// The picture module: pictures read into print jobs, with Qt Gui.

#include "decoder_messages.h"
#include "picture_module.h"

#include "job_sources/picture_to_job.h"
#include "render/paper.h"

#include <QFile>
#include <QImageReader>

namespace receiptnet::cli {
namespace {

// On failure, `why` says what the reader and the decoder said.
QImage readPicture(QFile& file, std::string& why)
{
    const DecoderMessages decoder;
    QImageReader reader(&file);
    reader.setAutoTransform(true); // photos stand the way the camera held them
    QImage picture = reader.read();
    if (picture.isNull()) {
        const std::string said = decoder.text();
        why = reader.errorString().toStdString() + (said.empty() ? "" : " (" + said + ")");
    }
    return picture;
}

std::variant<ByteString, PictureFailure> pictureJob(const QString& path, const job_sources::PictureOptions& options)
{
    const std::string name = path.toStdString();
    // Opened here rather than by the reader, which calls every file it
    // cannot open "not found": the system's reason (no permission, a
    // folder) is the one worth showing.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PictureFailure{"cannot read the picture " + name + ": " + file.errorString().toStdString()};
    std::string failure;
    const QImage picture = readPicture(file, failure);
    if (picture.isNull())
        return PictureFailure{"cannot read the picture " + name + ": " + failure};
    // The paper stops at 2 m; a taller picture is refused rather than cut.
    if (qint64(picture.height()) * options.width > qint64(render::defaultPrinterModel().maxRows()) * picture.width())
        return PictureFailure{"the picture would print longer than 2 m at that width"};
    return job_sources::pictureJob(picture, options);
}

constexpr PictureFunctions kFunctions{pictureJob};

} // namespace
} // namespace receiptnet::cli

extern "C" const receiptnet::cli::PictureFunctions* receiptnet_picture_functions()
{
    return &receiptnet::cli::kFunctions;
}
