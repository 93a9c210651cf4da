// receiptnet-cli print: one print job to one printer's raw print port, built
// and sent exactly as the window's print buttons do.

#include "cli_command.h"
#include "command_line.h"
#include "file_job_options.h"

#include "net/print_job_sender.h"
#include "printing/bmp_reader.h"
#include "printing/print_jobs.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace receiptnet::cli {
namespace {

// The window's picture, built into the program.
const char* const kBuiltInPicture = ":/pictures/logo.bmp";

printing::FixedPrintJobs fixedPrintJobs()
{
    QFile file(kBuiltInPicture);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("built-in picture missing");
    const QByteArray bytes = file.readAll();
    return printing::buildFixedPrintJobs(printing::readBmp(asBytes({bytes.constData(), std::size_t(bytes.size())})));
}

} // namespace

int runPrint(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Sends one print job to a printer's raw print port (TCP 9100) and closes the connection: "
        "the same bytes as the window's print buttons. Give the printer and exactly one job. "
        "Prints the number of bytes sent; a socket error goes to standard error with exit code 1.");
    const QCommandLineOption printerOption("printer", "The printer's dotted IPv4 address.", "ADDR");
    const QCommandLineOption portOption("port", "TCP port to send to (default 9100), e.g. a simulated printer's.",
                                        "N", QString::number(printing::kRawPrintPort));
    const QCommandLineOption textOption(
        "text", "Plain text job: line feeds become CR LF, characters Windows-1252 bytes.", "TEXT");
    const QCommandLineOption bitmapOption("bitmap", "Raster image of the built-in picture (GS v 0).");
    const QCommandLineOption cutOption("cut", "Partial paper cut (ESC i).");
    const QCommandLineOption drawerOption("drawer", "Cash drawer pulse on pin 2 (ESC p).");
    const QCommandLineOption barcodeOption(
        "barcode", "CODE39 barcode of DATA, sent unchecked (GS k).", "DATA");
    const QCommandLineOption qrOption("qr", "QR code (model 2, level M) of TEXT as UTF-8 (GS ( k), then a line feed.",
                                      "TEXT");
    const QCommandLineOption qrSizeOption("qr-size", "With --qr: dots a module, 1 to 16 (default 4).", "N", "4");
    parser.addOptions({printerOption, portOption, textOption, bitmapOption, cutOption, drawerOption, barcodeOption,
                       qrOption, qrSizeOption});
    const FileJobOptions fileJobs;
    fileJobs.addTo(parser);
    if (const auto exitCode = parseArguments(parser, "print", arguments))
        return *exitCode;

    const std::string printer = parser.value(printerOption).toStdString();
    if (!net::PrintJobSender::isDottedAddress(printer)) {
        std::fprintf(stderr, "receiptnet-cli print: --printer needs a dotted IPv4 address such as 192.168.1.50\n");
        return 2;
    }
    const auto port = portNumber(parser.value(portOption));
    if (!port) {
        std::fprintf(stderr, "receiptnet-cli print: --port needs a number from 1 to 65535\n");
        return 2;
    }
    const QList<const QCommandLineOption*> jobOptions{&textOption, &bitmapOption, &cutOption, &drawerOption,
                                                       &barcodeOption, &qrOption};
    if (std::count_if(jobOptions.begin(), jobOptions.end(), [&](auto* o) { return parser.isSet(*o); }) +
            fileJobs.jobsChosen(parser) != 1) {
        std::fprintf(stderr, "receiptnet-cli print: give exactly one of --text, --bitmap, --cut, --drawer, --barcode, "
                             "--qr, --file, --image\n");
        return 2;
    }
    bool validQrSize = false;
    const uint qrSize = parser.value(qrSizeOption).toUInt(&validQrSize);
    if (!validQrSize || qrSize < 1 || qrSize > 16 || (parser.isSet(qrSizeOption) && !parser.isSet(qrOption))) {
        std::fprintf(stderr, "receiptnet-cli print: --qr-size goes with --qr and needs a number from 1 to 16\n");
        return 2;
    }

    const printing::FixedPrintJobs fixed = fixedPrintJobs();
    std::optional<ByteString> fromFile;
    if (const auto exitCode = fileJobs.read(parser, fromFile))
        return *exitCode;
    ByteString job;
    if (fromFile)
        job = std::move(*fromFile);
    else if (parser.isSet(textOption))
        job = printing::plainTextJob(parser.value(textOption).toStdU16String());
    else if (parser.isSet(bitmapOption))
        job = fixed.FBitmapCommand;
    else if (parser.isSet(cutOption))
        job = fixed.FCutCommand;
    else if (parser.isSet(drawerOption))
        job = fixed.FDrawerCommand;
    else if (parser.isSet(qrOption))
        job = printing::qrCodeJob(parser.value(qrOption).toStdString(), int(qrSize));
    else
        job = printing::BarcodeCommand(parser.value(barcodeOption).toStdU16String());
    if (const auto exitCode = fileJobs.writePreview(parser, job))
        return *exitCode;

    net::PrintJobSender sender;
    int exitCode = 0;
    QObject::connect(&sender, &net::PrintJobSender::jobSent, [&](quint64, qint64 bytes) {
        std::printf("%lld bytes sent to %s:%u\n", static_cast<long long>(bytes), printer.c_str(), unsigned(*port));
        QCoreApplication::quit();
    });
    QObject::connect(&sender, &net::PrintJobSender::jobFailed, [&](quint64, const QString& message) {
        std::fprintf(stderr, "%s\n", forTerminal(message.toStdString()).c_str());
        exitCode = 1;
        QCoreApplication::quit();
    });
    sender.submit(printer, std::move(job), *port);
    QCoreApplication::exec();
    return exitCode;
}

} // namespace receiptnet::cli
