// SPDX-License-Identifier: Apache-2.0
#pragma once

// The five print jobs, byte for byte. A job is exactly these bytes: nothing
// (no initialisation, no code table, no final feed or cut) is added around
// it, so that printing text and then cutting takes two jobs.

#include "printing/pixel_image.h"
#include "text/byte_string.h"

#include <string_view>

namespace receiptnet::printing {

/// The three jobs that never change while the program runs, built once.
struct FixedPrintJobs {
    ByteString FBitmapCommand; ///< the raster image of the built-in picture
    ByteString FCutCommand;    ///< partial paper cut
    ByteString FDrawerCommand; ///< cash drawer pulse
};

/// Builds the fixed jobs, the raster image from the given picture.
FixedPrintJobs buildFixedPrintJobs(const PixelImage& picture);

/// The CODE39 barcode job for text, 64 dots high with its characters printed
/// below. The text goes out unchecked as Windows-1252 bytes: the printer, not
/// this program, decides what CODE39 accepts.
ByteString BarcodeCommand(std::u16string_view text);

/// A QR code (model 2, error correction M) of UTF-8 data, `moduleSize`
/// dots a module (1..16), then a line feed: GS ( k model, size, level,
/// store and print. Data longer than one command carries is refused with
/// std::invalid_argument.
ByteString qrCodeJob(std::string_view data, int moduleSize);

/// qrCodeJob's error correction level, 0..3 for L, M, Q, H: M, which a
/// receipt's crease or smudge does not defeat.
inline constexpr int kQrCodeJobErrorCorrection = 1;

/// The plain text job for memo text: every line break (LF, CR LF or a lone
/// CR) becomes CR LF, every other character one Windows-1252 byte ("?" if the
/// code page lacks it). No break is added after the last line.
ByteString plainTextJob(std::u16string_view text);

} // namespace receiptnet::printing
