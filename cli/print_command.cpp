// receiptnet-cli print: one print job to one printer's raw print port, built
// and sent exactly as the window's print buttons do.

#include "cli_command.h"
#include "command_line.h"
#include "file_job_options.h"
#include "stop_signals.h"

#include "net/print_job_sender.h"
#include "printing/bmp_reader.h"
#include "printing/print_jobs.h"
#include "render/symbol_cache.h"
#include "text/ipv4_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace receiptnet::cli {
namespace {

// The window's picture, built into the program.
const char* const kBuiltInPicture = ":/pictures/logo.bmp";
// Scripts should not hang for the two minutes and more that the system
// spends on a connect nobody answers; a printer that reads, however slowly,
// still answers its connection, so this only ends jobs to printers that are
// gone.
const char* const kDefaultTimeoutSeconds = "30";
constexpr double kLongestTimeoutSeconds = 3600;
// The sender's own bound: 1 MiB to a printer reading 1 KB/s fits.
const QString kDefaultJobBoundSeconds
    = QString::number(std::chrono::duration_cast<std::chrono::seconds>(net::PrintJobSender::kDefaultJobBound).count());
constexpr double kLongestJobBoundSeconds = 86400;

// Seconds as given on the command line, rounded up to whole milliseconds.
std::chrono::milliseconds milliseconds(double seconds)
{
    return std::chrono::milliseconds(std::llround(std::ceil(seconds * 1000)));
}

// A printer prints a line once its line feed comes; text without one would
// wait in the printer for the next job.
QString endedWithLineFeed(QString text)
{
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return text;
}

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
        "text",
        "Plain text job: a line feed is added at the end when there is none, line feeds become CR LF, "
        "characters Windows-1252 bytes.",
        "TEXT");
    const QCommandLineOption bitmapOption("bitmap", "Raster image of the built-in picture (GS v 0).");
    const QCommandLineOption cutOption("cut", "Partial paper cut (ESC i).");
    const QCommandLineOption drawerOption("drawer", "Cash drawer pulse on pin 2 (ESC p).");
    const QCommandLineOption barcodeOption(
        "barcode", "CODE39 barcode of DATA, sent unchecked (GS k).", "DATA");
    const QCommandLineOption qrOption("qr", "QR code (model 2, level M) of TEXT as UTF-8 (GS ( k), then a line feed.",
                                      "TEXT");
    const QCommandLineOption qrSizeOption("qr-size", "With --qr: dots a module, 1 to 16 (default 4).", "N", "4");
    const QCommandLineOption timeoutOption(
        "timeout",
        "Seconds the connect may take, and then the printer may answer nothing on the connection (neither "
        "acknowledge a byte nor answer a window probe; a printer reading slowly answers), before the job fails "
        "with socket error 10060 (default 30).",
        "SECONDS", kDefaultTimeoutSeconds);
    const QCommandLineOption jobBoundOption(
        "job-bound",
        "Seconds the whole job may take, connect included, before it fails with socket error 10060 unless the "
        "printer has acknowledged every byte by then (default " + kDefaultJobBoundSeconds + ": 1 MiB at 1 KB/s fits).",
        "SECONDS", kDefaultJobBoundSeconds);
    parser.addOptions({printerOption, portOption, textOption, bitmapOption, cutOption, drawerOption, barcodeOption,
                       qrOption, qrSizeOption, timeoutOption, jobBoundOption});
    const FileJobOptions fileJobs;
    fileJobs.addTo(parser);
    if (const auto exitCode = parseArguments(parser, "print", arguments))
        return *exitCode;

    const std::string printer = parser.value(printerOption).toStdString();
    if (!ipv4::parse(printer)) {
        std::fprintf(stderr, "receiptnet-cli print: --printer needs a dotted IPv4 address such as 192.168.1.50\n");
        return 2;
    }
    const auto port = portNumber(parser.value(portOption));
    if (!port) {
        std::fprintf(stderr, "receiptnet-cli print: --port needs a number from 1 to 65535\n");
        return 2;
    }
    bool validTimeout = false;
    const double timeoutSeconds = parser.value(timeoutOption).toDouble(&validTimeout);
    if (!validTimeout || !std::isfinite(timeoutSeconds) || timeoutSeconds <= 0
        || timeoutSeconds > kLongestTimeoutSeconds) {
        std::fprintf(stderr, "receiptnet-cli print: --timeout needs a number of seconds above 0, up to 3600\n");
        return 2;
    }
    bool validJobBound = false;
    const double jobBoundSeconds = parser.value(jobBoundOption).toDouble(&validJobBound);
    if (!validJobBound || !std::isfinite(jobBoundSeconds) || jobBoundSeconds <= 0
        || jobBoundSeconds > kLongestJobBoundSeconds) {
        std::fprintf(stderr, "receiptnet-cli print: --job-bound needs a number of seconds above 0, up to 86400\n");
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

    // The printer prints nothing for data no QR code holds, so such a job is
    // refused here rather than sent.
    if (parser.isSet(qrOption)) {
        const std::string data = parser.value(qrOption).toStdString();
        const auto encoded =
            render::encodeQrCode(data, printing::kQrCodeJobErrorCorrection, render::kQrMaxVersion);
        if (const auto* why = std::get_if<std::string>(&encoded)) {
            std::fprintf(stderr, "receiptnet-cli print: --qr: no QR code holds these %zu bytes of text (%s)\n",
                         data.size(), why->c_str());
            return 2;
        }
    }

    const printing::FixedPrintJobs fixed = fixedPrintJobs();
    std::optional<ByteString> fromFile;
    if (const auto exitCode = fileJobs.read(parser, fromFile))
        return *exitCode;
    ByteString job;
    if (fromFile)
        job = std::move(*fromFile);
    else if (parser.isSet(textOption))
        job = printing::plainTextJob(endedWithLineFeed(parser.value(textOption)).toStdU16String());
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
    const auto timeout = milliseconds(timeoutSeconds);
    sender.setConnectBound(timeout);
    sender.setDeliveryPatience(timeout);
    sender.setJobBound(milliseconds(jobBoundSeconds));
    int exitCode = 0;
    const auto reportSent = [&](std::size_t bytes) { std::printf("%zu bytes sent to %s:%u\n", bytes, printer.c_str(), unsigned(*port)); };
    QObject::connect(&sender, &net::PrintJobSender::jobSent, [&](quint64, qint64 bytes) {
        reportSent(std::size_t(bytes));
        QCoreApplication::quit();
    });
    QObject::connect(&sender, &net::PrintJobSender::jobFailed, [&](quint64, const QString& message) {
        std::fprintf(stderr, "%s\n", forTerminal(message.toStdString()).c_str());
        exitCode = 1;
        QCoreApplication::quit();
    });
    const QuitOnStopSignals stopSignals;
    const std::size_t jobSize = job.size();
    sender.submit(printer, std::move(job), *port);
    QCoreApplication::exec();
    // Still sending: a stop signal ended the wait. The job is cut with a
    // reset, so that the printer does not take its first part for a whole
    // job, unless the printer already holds all of it.
    if (sender.isBusy()) {
        const auto cut = sender.abandon();
        if (!cut) {
            reportSent(jobSize);
            return 0;
        }
        std::fprintf(stderr,
                     "receiptnet-cli print: stopped; the job to %s:%u was cut after %zu of its %zu bytes were "
                     "acknowledged, and its connection reset\n",
                     printer.c_str(), unsigned(*port), cut->acknowledged, cut->size);
        return 1;
    }
    return exitCode;
}

} // namespace receiptnet::cli
