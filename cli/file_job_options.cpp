// SPDX-License-Identifier: Apache-2.0
#include "file_job_options.h"
#include "note_listing.h"

#include "picture_module.h"

#include "job_sources/job_file.h"
#include "render/receipt_png.h"

#include <cstdio>
#include <stdexcept>

namespace receiptnet::cli {
namespace {

// 576 dots is the widest print area of this family's 80 mm printers;
// anything wider would fall off the paper.
constexpr uint kMaxPictureWidth = 576;

// Wrong or mismatched options give exit code 2. fail, below, gives 1 for a file or picture that
// cannot be read.
std::optional<int> refuse(const char* message)
{
    std::fprintf(stderr, "receiptnet-cli print: %s\n", message);
    return 2;
}

std::optional<int> fail(const std::string& message)
{
    std::fprintf(stderr, "receiptnet-cli print: %s\n", message.c_str());
    return 1;
}

} // namespace

// --width has the default "512", so parser.value(width_) always yields a number even when
// isSet(width_) is false.
FileJobOptions::FileJobOptions()
    : file_("file", "Send a job file's bytes unchanged (e.g. a job a point-of-sale system wrote).", "FILE")
    , image_("image", "Print a picture (PNG, JPEG, BMP, ...) as GS v 0 bands of 8 KiB (128 rows at 512 dots).",
             "PICTURE")
    , width_("width", "With --image: dots across, the height keeping the proportions (default 512).", "DOTS", "512")
    , threshold_("threshold", "With --image: print the pixels darker than N (0-255) instead of dithering.", "N")
    , dither_("dither", "With --image: Floyd-Steinberg dithering (the default).")
    , preview_("preview", "Also draw the job as the printer would print it, to FILE.png.", "FILE.png")
{
}

void FileJobOptions::addTo(QCommandLineParser& parser) const
{
    parser.addOptions({file_, image_, width_, threshold_, dither_, preview_});
}

int FileJobOptions::jobsChosen(const QCommandLineParser& parser) const
{
    // Gives 0, 1 or 2; the caller uses it to refuse more than one job.
    return int(parser.isSet(file_)) + int(parser.isSet(image_));
}

std::optional<int> FileJobOptions::read(const QCommandLineParser& parser, std::optional<ByteString>& job) const
{
    // All option checks run before any file is opened, so a wrong combination never reads
    // anything.
    const bool pictureOptions = parser.isSet(width_) || parser.isSet(threshold_) || parser.isSet(dither_);
    if (pictureOptions && !parser.isSet(image_))
        return refuse("--width, --threshold and --dither go with --image");
    if (parser.isSet(threshold_) && parser.isSet(dither_))
        return refuse("give --threshold or --dither, not both");
    job_sources::PictureOptions options;
    bool valid = false;
    // The width is parsed even without --image, where the default 512 passes. toUInt marks "-3" or
    // "abc" as invalid; "600" is valid but above 576 and refused.
    options.width = int(parser.value(width_).toUInt(&valid));
    if (!valid || options.width < 1 || uint(options.width) > kMaxPictureWidth)
        return refuse("--width needs a number of dots from 1 to 576");
    if (parser.isSet(threshold_)) {
        const uint threshold = parser.value(threshold_).toUInt(&valid);
        if (!valid || threshold > 255)
            return refuse("--threshold needs a grey level from 0 to 255");
        // Without --threshold, options.threshold keeps its PictureOptions default.
        options.threshold = std::uint8_t(threshold);
    }
    try {
        // With both --file and --image set, the picture overwrites the file's job. jobsChosen lets
        // the caller refuse that case first.
        if (parser.isSet(file_))
            job = job_sources::readJobFile(parser.value(file_));
        if (!parser.isSet(image_))
            return std::nullopt;
        // pictureFunctions() loads the picture module on first use and may throw
        // std::runtime_error, which the catch below turns into exit code 1.
        auto picture = pictureFunctions().pictureJob(parser.value(image_), options);
        if (const auto* failure = std::get_if<PictureFailure>(&picture))
            return fail(failure->why);
        job = std::move(std::get<ByteString>(picture));
        return std::nullopt;
    } catch (const std::runtime_error& error) {
        return fail(error.what());
    }
}

std::optional<int> FileJobOptions::writePreview(const QCommandLineParser& parser, const ByteString& job) const
{
    if (!parser.isSet(preview_))
        return std::nullopt;
    try {
        // The preview's path line is printed only after writeJobPicture returns, so a failed write
        // prints only the error.
        const auto notes = render::writeJobPicture(job, parser.value(preview_));
        std::printf("preview written to %s\n", qPrintable(parser.value(preview_)));
        listNotes(notes);
        return std::nullopt;
    } catch (const std::runtime_error& error) {
        return fail(error.what());
    }
}

} // namespace receiptnet::cli
