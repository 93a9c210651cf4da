// SPDX-License-Identifier: Apache-2.0
#include "printing/print_jobs.h"

#include "printing/escpos_commands.h"
#include "printing/raster_command.h"
#include "text/cp1252.h"

#include <stdexcept>

namespace receiptnet::printing {

namespace {

// A command's fixed bytes followed by its parameters.
ByteString withParameters(std::string_view command, std::string_view parameters)
{
    ByteString piece(command);
    piece += parameters;
    return piece;
}

} // namespace

FixedPrintJobs buildFixedPrintJobs(const PixelImage& picture)
{
    return {
        .FBitmapCommand = rasterImageCommand(picture),
        // A partial cut leaves the paper attached at one point so the receipt
        // does not drop. The NUL after it is part of the job; printers skip it.
        .FCutCommand = withParameters(escpos::command::kCutPartial, escpos::command::kNull),
        .FDrawerCommand = withParameters(escpos::command::kPulse, escpos::kDrawerPulseTiming),
    };
}

ByteString BarcodeCommand(std::u16string_view text)
{
    using namespace escpos;
    ByteString job = withParameters(command::kBarcodeHeight, kBarcodeHeightDots);
    job += withParameters(command::kHriPosition, kHriBelow);
    // CODE39 in the form whose data runs up to a NUL, so the data needs no
    // length byte; the printer adds the start and stop characters.
    job += command::kBarcode;
    job += char(command::kCode39);
    job += cp1252::encode(text);
    job += command::kNull;
    return job;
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

namespace {

// GS ( k pL pH cn fn, the length counting cn, fn and the arguments.
ByteString symbolFunction(std::uint8_t fn, std::string_view arguments)
{
    const std::size_t length = arguments.size() + 2;
    ByteString out(escpos::command::kSymbol);
    out += char(length & 0xFF);
    out += char(length >> 8);
    out += char(escpos::command::kSymbolQr);
    out += char(fn);
    return out + std::string(arguments);
}

} // namespace

ByteString qrCodeJob(std::string_view data, int moduleSize)
{
    namespace cmd = escpos::command;
    constexpr std::size_t kMaxLength = 0xFFFF - 3; // pL pH also count cn, fn and m
    if (data.size() > kMaxLength)
        throw std::invalid_argument("QR code data longer than " + std::to_string(kMaxLength) + " bytes");
    if (moduleSize < 1 || moduleSize > 16)
        throw std::invalid_argument("QR code module size outside 1..16");
    const std::string store(1, char(cmd::kSymbolSelect));
    return symbolFunction(cmd::kQrModel, std::string{char(cmd::kQrModel2), '\0'}) +
           symbolFunction(cmd::kQrModuleSize, std::string(1, char(moduleSize))) +
           symbolFunction(cmd::kQrErrorCorrection, std::string(1, char(cmd::kQrErrorLevelL + kQrCodeJobErrorCorrection))) +
           symbolFunction(cmd::kSymbolStore, store + std::string(data)) + symbolFunction(cmd::kSymbolPrint, store) +
           std::string(cmd::kLineFeed);
}

} // namespace receiptnet::printing
