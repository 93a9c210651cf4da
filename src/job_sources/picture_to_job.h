#pragma once

#include "printing/packed_dots.h"
#include "text/byte_string.h"

#include <QImage>

#include <cstdint>
#include <optional>

namespace receiptnet::job_sources {

/// How a picture becomes dots: Floyd-Steinberg dithering, or a plain
/// brightness threshold when one is given.
struct PictureOptions {
    int width = 512;                       ///< dots across; the height keeps the proportions
    std::optional<std::uint8_t> threshold; ///< grey levels below it print
};

/// The picture scaled to `width` dots across, transparent parts on white
/// paper, in grey levels. An empty picture gives an empty one.
printing::GrayImage grayForPaper(const QImage& picture, int width);

/// The job that prints a picture: its dots in GS v 0 bands (see rasterBands).
ByteString pictureJob(const QImage& picture, const PictureOptions& options);

} // namespace receiptnet::job_sources
