// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "job_sources/picture_options.h"
#include "printing/packed_dots.h"
#include "text/byte_string.h"

#include <QImage>

namespace receiptnet::job_sources {

/// The picture scaled to `width` dots across, transparent parts on white
/// paper, in grey levels. An empty picture gives an empty one.
printing::GrayImage grayForPaper(const QImage& picture, int width);

/// The job that prints a picture: its dots in GS v 0 bands (see rasterBands).
ByteString pictureJob(const QImage& picture, const PictureOptions& options);

} // namespace receiptnet::job_sources
