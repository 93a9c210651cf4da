#include "job_sources/picture_to_job.h"

#include "printing/halftone.h"
#include "printing/raster_bands.h"

#include <QPainter>

#include <algorithm>

namespace receiptnet::job_sources {

printing::GrayImage grayForPaper(const QImage& picture, int width)
{
    if (picture.isNull() || width <= 0)
        return {};
    const int height = std::max(1, int((qint64(picture.height()) * width + picture.width() / 2) / picture.width()));
    QImage paper = picture.size() == QSize(width, height)
                       ? picture
                       : picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (paper.hasAlphaChannel()) {
        // What is transparent shows the paper, which is white.
        QImage white(width, height, QImage::Format_RGB32);
        white.fill(Qt::white);
        QPainter(&white).drawImage(0, 0, paper);
        paper = white;
    }
    const QImage gray = paper.convertToFormat(QImage::Format_Grayscale8);
    printing::GrayImage result{std::size_t(width), std::size_t(height), {}};
    // Appended row by row into room reserved once, not cleared first and
    // then copied over.
    result.levels.reserve(result.width * result.height);
    for (int y = 0; y < height; ++y)
        result.levels.insert(result.levels.end(), gray.constScanLine(y), gray.constScanLine(y) + width);
    return result;
}

ByteString pictureJob(const QImage& picture, const PictureOptions& options)
{
    const printing::GrayImage gray = grayForPaper(picture, options.width);
    return printing::rasterBands(options.threshold ? printing::thresholdDots(gray, *options.threshold)
                                                   : printing::ditheredDots(gray));
}

} // namespace receiptnet::job_sources
