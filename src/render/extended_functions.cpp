// SPDX-License-Identifier: Apache-2.0
#include "render/extended_functions.h"

#include "printing/escpos_commands.h"
#include "text/byte_string.h"

#include <algorithm>

namespace receiptnet::render {
namespace {

namespace cmd = printing::escpos::command;

using Bytes = std::span<const std::uint8_t>;

// Copies the bytes one for one into a string with an explicit length, so zero bytes inside symbol
// or raster data are kept.
std::string dataOf(Bytes bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A QR code has 17 modules and 4 more a version.
constexpr int kQrBaseModules = 17;
constexpr int kQrModulesPerVersion = 4;
// PDF417 error correction levels go from 0 to 8; level L adds 2^(L+1) codewords.
constexpr int kPdf417MaxLevel = 8;

void printQrCode(ReceiptPrinter& printer)
{
    QrSettings& qr = printer.symbols().qr;
    // zint encodes model 2 alone; the printer prints the others, so the
    // note says what the preview leaves out, not what the paper will lack.
    if (qr.model != QrModel::Two) {
        printer.note(std::string(qr.model == QrModel::One ? "QR code model 1" : "micro QR code") +
                     " not drawn: this preview draws model 2 only; the printer prints it");
        return;
    }
    if (qr.data.empty()) {
        printer.note("QR code not printed: no data stored");
        return;
    }
    // The largest version whose modules fit across the print area: with 512 dots and module size
    // 3, (170 - 17) / 4 = 38; with module size 8, (64 - 17) / 4 = 11.
    const int maxVersion = (printer.printAreaWidth() / qr.moduleSize - kQrBaseModules) / kQrModulesPerVersion;
    // Settings changes already reset `encoded`, so this also re-encodes when only the print area
    // width has changed since the last encoding.
    if (!qr.encoded || qr.encodedMaxVersion != maxVersion) {
        // The settings string and the data together are what `encodedSymbol` is given to tell one
        // encoding from another, so every input to the encoder must appear in one of them.
        const std::string settings{'Q', char(qr.errorCorrection), char(maxVersion)};
        qr.encoded = printer.encodedSymbol(settings, qr.data,
                                           [&] { return encodeQrCode(qr.data, qr.errorCorrection, maxVersion); });
        qr.encodedMaxVersion = maxVersion;
        // A null result leaves nothing to draw or note, so the command ends here.
        if (!qr.encoded)
            return;
    }
    // The encoding holds either the encoder's reason for failing or the matrix to draw.
    if (const auto* why = std::get_if<std::string>(qr.encoded.get()))
        printer.note("QR code not printed: " + *why);
    else
        printer.matrixSymbol(std::get<SymbolMatrix>(*qr.encoded), qr.moduleSize, qr.moduleSize, "QR code");
}

int pdf417Level(const Pdf417Settings& pdf)
{
    // A non-negative level was set directly; -1 means the ratio form is in use.
    if (pdf.errorLevel >= 0)
        return pdf.errorLevel;
    // By ratio: at least that many tenths of the data as correction codewords.
    const std::size_t wanted = (pdf.data.size() * std::size_t(pdf.errorRatio) + 9) / 10;
    int level = 0;
    while (level < kPdf417MaxLevel && (std::size_t(1) << (level + 1)) < wanted)
        ++level;
    return level;
}

void printPdf417(ReceiptPrinter& printer)
{
    Pdf417Settings& pdf = printer.symbols().pdf417;
    if (pdf.data.empty()) {
        printer.note("PDF417 not printed: no data stored");
        return;
    }
    // Unlike the QR code, the PDF417 encoding does not depend on the print area, so it is kept
    // until a setting or the data changes.
    if (!pdf.encoded) {
        // The level is worked out here from the current data, so the settings string carries the
        // level actually used, not the ratio.
        const Pdf417Options options{pdf.columns, pdf.rows, pdf417Level(pdf), pdf.truncated};
        const std::string settings{'P', char(options.columns), char(options.rows), char(options.errorCorrection),
                                   char(options.truncated)};
        pdf.encoded = printer.encodedSymbol(settings, pdf.data, [&] { return encodePdf417(pdf.data, options); });
        if (!pdf.encoded)
            return;
    }
    // Rows are drawn `rowHeight` times as tall as a module is wide: width 3 and row height 3 give
    // 9-dot rows.
    if (const auto* why = std::get_if<std::string>(pdf.encoded.get()))
        printer.note("PDF417 not printed: " + *why);
    else
        printer.matrixSymbol(std::get<SymbolMatrix>(*pdf.encoded), pdf.moduleWidth, pdf.moduleWidth * pdf.rowHeight,
                             "PDF417");
}

void qrFunction(ReceiptPrinter& printer, std::uint8_t fn, Bytes args)
{
    QrSettings& qr = printer.symbols().qr;
    if (fn == cmd::kSymbolPrint) {
        printQrCode(printer);
        return;
    }
    // This comes before the empty check, so any function but printing drops the encoding, even one
    // with no parameters or an unknown code.
    qr.encoded.reset(); // whatever the function sets, the symbol may differ now
    if (args.empty())
        return;
    if (fn == cmd::kQrModel) {
        // n1 49, 50 or 51; the printer ignores the command for any other.
        if (args[0] >= cmd::kQrModel1 && args[0] <= cmd::kQrModelMicro)
            qr.model = QrModel(args[0] - cmd::kQrModel1);
    } else if (fn == cmd::kQrModuleSize) {
        // A value outside 1..16 leaves the module size as it was, which also keeps the division in
        // `printQrCode` from seeing zero.
        if (args[0] >= 1 && args[0] <= 16)
            qr.moduleSize = args[0];
    } else if (fn == cmd::kQrErrorCorrection) {
        if (args[0] >= cmd::kQrErrorLevelL && args[0] <= cmd::kQrErrorLevelL + 3)
            qr.errorCorrection = args[0] - cmd::kQrErrorLevelL;
    } else if (fn == cmd::kSymbolStore) {
        // The first parameter byte is skipped and the rest is the data; `args` is known not to be
        // empty here.
        qr.data = dataOf(args.subspan(1));
    }
}

void pdf417Function(ReceiptPrinter& printer, std::uint8_t fn, Bytes args)
{
    Pdf417Settings& pdf = printer.symbols().pdf417;
    if (fn == cmd::kSymbolPrint) {
        printPdf417(printer);
        return;
    }
    pdf.encoded.reset();
    if (args.empty())
        return;
    // The first parameter byte, read once for every setting below; an out-of-range value leaves
    // the setting unchanged.
    const int n = args[0];
    switch (fn) {
    case cmd::kPdf417Columns:
        if (n <= 30)
            pdf.columns = n;
        break;
    case cmd::kPdf417Rows:
        if (n == 0 || (n >= 3 && n <= 90))
            pdf.rows = n;
        break;
    case cmd::kPdf417ModuleWidth:
        if (n >= 2 && n <= 8)
            pdf.moduleWidth = n;
        break;
    case cmd::kPdf417RowHeight:
        if (n >= 2 && n <= 8)
            pdf.rowHeight = n;
        break;
    case cmd::kPdf417ErrorCorrection:
        // m = '0': a level, n = '0'..'8'; m = '1': a ratio, n tenths 1..40.
        if (args.size() >= 2 && n == '0' && args[1] >= '0' && args[1] <= '0' + kPdf417MaxLevel)
            pdf.errorLevel = args[1] - '0';
        else if (args.size() >= 2 && n == '1' && args[1] >= 1 && args[1] <= 40)
            pdf.errorLevel = -1, pdf.errorRatio = args[1];
        break;
    case cmd::kPdf417Options:
        // Any value other than 1 turns truncation off.
        pdf.truncated = n == 1;
        break;
    case cmd::kSymbolStore:
        pdf.data = dataOf(args.subspan(1));
        break;
    default:
        break;
    }
}

// An unlisted symbology gives an empty name, and `symbolFunction` then writes no note.
std::string_view symbologyName(std::uint8_t cn)
{
    switch (cn) {
    case cmd::kSymbolMaxiCode: return "MaxiCode";
    case cmd::kSymbolDataBar: return "GS1 DataBar";
    case cmd::kSymbolComposite: return "composite symbol";
    case cmd::kSymbolAztec: return "Aztec Code";
    case cmd::kSymbolDataMatrix: return "Data Matrix";
    default: return {};
    }
}

void graphics(ReceiptPrinter& printer, const Parameters& p, Bytes body)
{
    // `body` starts at m; without m and fn there is nothing to act on.
    if (body.size() < 2)
        return;
    const std::uint8_t fn = body[1];
    BufferedGraphics& stored = printer.symbols().graphics;
    constexpr std::uint8_t kMonochrome = 48;
    constexpr std::size_t kRasterHeader = 10; // m fn a bx by c xL xH yL yH
    if (fn == cmd::kGraphicsStoreRaster && body.size() >= kRasterHeader) {
        if (body[2] != kMonochrome) {
            printer.note(hexBytes(p.command) + ": multi-tone graphics, not drawn");
            return;
        }
        // Only 2 doubles a direction; every other value prints at single scale.
        stored.scaleX = body[3] == 2 ? 2 : 1;
        stored.scaleY = body[4] == 2 ? 2 : 1;
        // The width in dots rounded up to whole bytes: 200 dots give (200 + 7) / 8 = 25 bytes a
        // row.
        stored.bytesPerRow = (std::size_t(body[6] | body[7] << 8) + 7) / 8;
        stored.rows = std::size_t(body[8] | body[9] << 8);
        const Bytes data = body.subspan(kRasterHeader);
        if (stored.bytesPerRow != 0)
            stored.rows = std::min(stored.rows, data.size() / stored.bytesPerRow);
        // After the clip the span covers `data` at most; a zero width gives zero bytes.
        stored.data = dataOf(data.first(stored.bytesPerRow * stored.rows));
    } else if (fn == cmd::kGraphicsPrintBuffer) {
        // The stored image is printed once, then the buffer is reset to its default-constructed
        // state.
        printer.rasterImage(stored.scaleX, stored.scaleY, stored.bytesPerRow, stored.rows,
                            asBytes(stored.data));
        stored = {};
    } else if (fn == cmd::kGraphicsPrintNv || fn == cmd::kGraphicsPrintDownloaded) {
        printer.note(hexBytes(p.command) + ": NV or downloaded graphics, kept in the printer: not drawn");
    }
}

} // namespace

void symbolFunction(ReceiptPrinter& printer, const Parameters& p)
{
    // The parameters begin with the two length bytes, so `body` begins at cn.
    const Bytes body = p.bytes.subspan(2); // after pL pH
    if (body.size() < 2)
        return;
    const std::uint8_t cn = body[0], fn = body[1];
    if (cn == cmd::kSymbolQr)
        qrFunction(printer, fn, body.subspan(2));
    else if (cn == cmd::kSymbolPdf417)
        pdf417Function(printer, fn, body.subspan(2));
    else if (fn == cmd::kSymbolPrint && !symbologyName(cn).empty())
        printer.note(hexBytes(p.command) + ": " + std::string(symbologyName(cn)) + ", not drawn");
}

void graphicsFunction(ReceiptPrinter& printer, const Parameters& p)
{
    // GS ( L has two length bytes before m.
    graphics(printer, p, p.bytes.subspan(2));
}

void longGraphicsFunction(ReceiptPrinter& printer, const Parameters& p)
{
    // GS 8 L has four length bytes before m.
    graphics(printer, p, p.bytes.subspan(4));
}

} // namespace receiptnet::render
