// SPDX-License-Identifier: Apache-2.0
#include "job_sources/picture_to_job.h"

#include "printing/halftone.h"
#include "printing/raster_bands.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace receiptnet::job_sources {
namespace {

std::uint8_t luma(QRgb pixel)
{
    return std::uint8_t((qRed(pixel) * 19595u + qGreen(pixel) * 38470u + qBlue(pixel) * 7471u + 0x8000u) >> 16);
}

} // namespace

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
    // Qt's own grey conversion goes through colour-space transforms and
    // took most of a threshold picture's time; the ITU-R 601 luma in 16-bit
    // fixed point, with its weights summing to 65536 so that a grey pixel
    // keeps its level, is what other imaging libraries print from.
    if (paper.format() != QImage::Format_RGB32)
        paper = paper.convertToFormat(QImage::Format_RGB32);
    printing::GrayImage result{std::size_t(width), std::size_t(height), {}};
    // Appended row by row into room reserved once, not cleared first and
    // then copied over.
    result.levels.reserve(result.width * result.height);
    std::vector<std::uint8_t> row(result.width);
    for (int y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(paper.constScanLine(y));
        for (int x = 0; x < width; ++x)
            row[std::size_t(x)] = luma(pixels[x]);
        result.levels.insert(result.levels.end(), row.begin(), row.end());
    }
    return result;
}

ByteString pictureJob(const QImage& picture, const PictureOptions& options)
{
    const printing::GrayImage gray = grayForPaper(picture, options.width);
    return printing::rasterBands(options.threshold ? printing::thresholdDots(gray, *options.threshold)
                                                   : printing::ditheredDots(gray));
}

} // namespace receiptnet::job_sources
