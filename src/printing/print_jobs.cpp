#include "printing/print_jobs.h"

#include "printing/escpos_commands.h"
#include "printing/raster_command.h"
#include "text/cp1252.h"

namespace receiptnet::printing {

FixedPrintJobs buildFixedPrintJobs(const PixelImage& picture)
{
    return {
        .FBitmapCommand = rasterImageCommand(picture),
        .FCutCommand = ByteString(escpos::kPartialCut),
        .FDrawerCommand = ByteString(escpos::kDrawerPulse),
    };
}

ByteString BarcodeCommand(std::u16string_view text)
{
    ByteString command;
    command += escpos::kBarcodeHeight64;
    command += escpos::kBarcodeTextBelow;
    command += escpos::kCode39Start;
    command += cp1252::encode(text);
    command += escpos::kCode39End;
    return command;
}

ByteString plainTextJob(std::u16string_view text)
{
    ByteString job;
    job.reserve(text.size() + text.size() / 16);
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        job += cp1252::encode(text.substr(lineStart, i - lineStart));
        job += escpos::kLineBreak;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        lineStart = i + 1;
    }
    job += cp1252::encode(text.substr(lineStart));
    return job;
}

} // namespace receiptnet::printing
