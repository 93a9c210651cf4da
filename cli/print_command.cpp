// SPDX-License-Identifier: Apache-2.0
// receiptnet-cli print: one print job to one printer's raw print port, built
// and sent exactly as the window's print buttons do.

#include "cli_command.h"
#include "command_line.h"
#include "file_job_options.h"
#include "identity_page_lines.h"
#include "printer_reading.h"
#include "seconds_option.h"
#include "stop_signals.h"

#include "net/print_job_sender.h"
#include "net/socket_error.h"
#include "printing/bmp_reader.h"
#include "printing/identity_page.h"
#include "printing/print_jobs.h"
#include "render/symbol_cache.h"
#include "text/ipv4_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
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
constexpr SecondsRule kTimeoutRule{false, 3600, "a number of seconds above 0, up to 3600"};
// The sender's own bound: 1 MiB to a printer reading 1 KB/s fits.
const QString kDefaultJobBoundSeconds
    = QString::number(std::chrono::duration_cast<std::chrono::seconds>(net::PrintJobSender::kDefaultJobBound).count());
constexpr SecondsRule kJobBoundRule{false, 86400, "a number of seconds above 0, up to 86400"};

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

struct PrintOptions {
    QCommandLineOption printer{"printer", "The printer's dotted IPv4 address.", "ADDR"};
    QCommandLineOption port{"port", "TCP port to send to (default 9100), e.g. a simulated printer's.", "N",
                            QString::number(printing::kRawPrintPort)};
    QCommandLineOption text{"text",
                            "Plain text job: a line feed is added at the end when there is none, line feeds become "
                            "CR LF, characters Windows-1252 bytes.",
                            "TEXT"};
    QCommandLineOption bitmap{"bitmap", "Raster image of the built-in picture (GS v 0)."};
    QCommandLineOption cut{"cut", "Partial paper cut (ESC i)."};
    QCommandLineOption drawer{"drawer", "Cash drawer pulse on pin 2 (ESC p)."};
    QCommandLineOption barcode{"barcode", "CODE39 barcode of DATA, sent unchecked (GS k).", "DATA"};
    QCommandLineOption qr{"qr", "QR code (model 2, level M) of TEXT as UTF-8 (GS ( k), then a line feed.", "TEXT"};
    QCommandLineOption qrSize{"qr-size", "With --qr: dots a module, 1 to 16 (default 4).", "N", "4"};
    QCommandLineOption identify{"identify",
                                "A page that says which printer this is: its address in large print, then what it "
                                "tells over its control port (model, MAC, serial, address, mask, gateway, location, "
                                "administrator, flags) and when it was asked."};
    QCommandLineOption timeout{
        "timeout",
        "Seconds the connect may take, and then the printer may answer nothing on the connection (neither "
        "acknowledge a byte nor answer a window probe; a printer reading slowly answers), before the job fails "
        "with socket error 10060 (default 30).",
        "SECONDS", kDefaultTimeoutSeconds};
    QCommandLineOption jobBound{
        "job-bound",
        "Seconds the whole job may take, connect included, before it fails with socket error 10060 unless the "
        "printer has acknowledged every byte by then (default " + kDefaultJobBoundSeconds
            + ": 1 MiB at 1 KB/s fits).",
        "SECONDS", kDefaultJobBoundSeconds};
    FileJobOptions fileJobs;

    void addTo(QCommandLineParser& parser) const
    {
        parser.addOptions(
            {printer, port, text, bitmap, cut, drawer, barcode, qr, qrSize, identify, timeout, jobBound});
        fileJobs.addTo(parser);
    }
};

// Where the job goes, how long it may take, and the QR code's module size.
struct PrintRequest {
    std::string printer;
    std::uint16_t port = printing::kRawPrintPort;
    std::chrono::milliseconds timeout{};
    std::chrono::milliseconds jobBound{};
    int qrSize = 0;
};

// The request the options make; throws std::invalid_argument saying which is wrong.
PrintRequest readRequest(const QCommandLineParser& parser, const PrintOptions& options)
{
    PrintRequest request;
    request.printer = parser.value(options.printer).toStdString();
    if (!ipv4::parse(request.printer))
        throw std::invalid_argument("--printer needs a dotted IPv4 address such as 192.168.1.50");
    const auto port = portNumber(parser.value(options.port));
    if (!port)
        throw std::invalid_argument("--port needs a number from 1 to 65535");
    request.port = *port;
    request.timeout = milliseconds(readSeconds(parser, options.timeout, kTimeoutRule));
    request.jobBound = milliseconds(readSeconds(parser, options.jobBound, kJobBoundRule));
    const QList<const QCommandLineOption*> jobOptions{&options.text,    &options.bitmap, &options.cut,     &options.drawer,
                                                       &options.barcode, &options.qr,     &options.identify};
    if (std::count_if(jobOptions.begin(), jobOptions.end(), [&](auto* o) { return parser.isSet(*o); })
            + options.fileJobs.jobsChosen(parser)
        != 1)
        throw std::invalid_argument(
            "give exactly one of --text, --bitmap, --cut, --drawer, --barcode, --qr, --identify, --file, --image");
    bool validQrSize = false;
    request.qrSize = int(parser.value(options.qrSize).toUInt(&validQrSize));
    if (!validQrSize || request.qrSize < 1 || request.qrSize > 16
        || (parser.isSet(options.qrSize) && !parser.isSet(options.qr)))
        throw std::invalid_argument("--qr-size goes with --qr and needs a number from 1 to 16");
    // The printer prints nothing for data no QR code holds, so such a job is
    // refused here rather than sent.
    if (parser.isSet(options.qr)) {
        const std::string data = parser.value(options.qr).toStdString();
        const auto encoded = render::encodeQrCode(data, printing::kQrCodeJobErrorCorrection, render::kQrMaxVersion);
        if (const auto* why = std::get_if<std::string>(&encoded))
            throw std::invalid_argument("--qr: no QR code holds these " + std::to_string(data.size())
                                        + " bytes of text (" + *why + ")");
    }
    return request;
}

// The job the one job option chose, made from its value.
ByteString builtJob(const QCommandLineParser& parser, const PrintOptions& options, int qrSize)
{
    const printing::FixedPrintJobs fixed = fixedPrintJobs();
    if (parser.isSet(options.text))
        return printing::plainTextJob(endedWithLineFeed(parser.value(options.text)).toStdU16String());
    if (parser.isSet(options.bitmap))
        return fixed.FBitmapCommand;
    if (parser.isSet(options.cut))
        return fixed.FCutCommand;
    if (parser.isSet(options.drawer))
        return fixed.FDrawerCommand;
    if (parser.isSet(options.qr))
        return printing::qrCodeJob(parser.value(options.qr).toStdString(), qrSize);
    return printing::BarcodeCommand(parser.value(options.barcode).toStdU16String());
}

// The identity page of the printer, read over its control port first; none
// when it did not answer there (said on standard error).
std::optional<ByteString> identityPage(const PrintRequest& request)
{
    // As long as configure gives a printer to be read whole.
    constexpr std::chrono::seconds kReadingBound{2};
    const auto printer = readPrinter(request.printer, {}, kReadingBound);
    if (!printer) {
        std::fprintf(stderr, "receiptnet-cli print: %s did not answer on its control port (UDP 3289) within %lld s\n",
                     request.printer.c_str(), static_cast<long long>(kReadingBound.count()));
        return std::nullopt;
    }
    const std::string when = "Asked " + QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
    return printing::identityPageJob(printer->IP, identityLines(*printer), when);
}

// How the job ended: delivered, failed (the socket error), or cut by a stop signal.
struct PrintOutcome {
    std::optional<std::size_t> sent{};
    std::string failure{};
    std::optional<net::PrintJobSender::CutJob> cut{};
};

/// Sends the job and waits until it is delivered, has failed, or a stop
/// signal ends the wait.
PrintOutcome send(const PrintRequest& request, ByteString job)
{
    net::PrintJobSender sender;
    sender.setConnectBound(request.timeout);
    sender.setDeliveryPatience(request.timeout);
    sender.setJobBound(request.jobBound);
    PrintOutcome outcome;
    QObject::connect(&sender, &net::PrintJobSender::jobSent, [&](quint64, qint64 bytes) {
        outcome.sent = std::size_t(bytes);
        QCoreApplication::quit();
    });
    QObject::connect(&sender, &net::PrintJobSender::jobFailed, [&](quint64, const QString& message) {
        outcome.failure = forTerminal(message.toStdString());
        QCoreApplication::quit();
    });
    const QuitOnStopSignals stopSignals;
    const std::size_t jobSize = job.size();
    sender.submit(request.printer, std::move(job), request.port);
    QCoreApplication::exec();
    // Still sending: a stop signal ended the wait. The job is cut with a
    // reset, so that the printer does not take its first part for a whole
    // job, unless the printer already holds all of it.
    if (sender.isBusy()) {
        outcome.cut = sender.abandon();
        if (!outcome.cut)
            outcome.sent = jobSize;
    }
    return outcome;
}

/// Says how the job ended; returns the exit code.
int report(const PrintRequest& request, const PrintOutcome& outcome)
{
    if (outcome.sent) {
        std::printf("%zu bytes sent to %s:%u\n", *outcome.sent, request.printer.c_str(), unsigned(request.port));
        return 0;
    }
    if (outcome.cut) {
        std::fprintf(stderr,
                     "receiptnet-cli print: stopped; the job to %s:%u was cut after %zu of its %zu bytes were "
                     "acknowledged, and its connection reset\n",
                     request.printer.c_str(), unsigned(request.port), outcome.cut->acknowledged, outcome.cut->size);
        return 1;
    }
    const std::string where = request.printer + ":" + std::to_string(request.port);
    std::fprintf(stderr, "%s\n", networkFailureLine("receiptnet-cli print", where, outcome.failure).c_str());
    return 1;
}

} // namespace

int runPrint(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Sends one print job to a printer's raw print port (TCP 9100) and closes the connection: "
        "the same bytes as the window's print buttons. Give the printer and exactly one job. "
        "Prints the number of bytes sent; a socket error goes to standard error with exit code 1.");
    const PrintOptions options;
    options.addTo(parser);
    if (const auto exitCode = parseArguments(parser, "print", arguments))
        return *exitCode;
    const auto request = requestOrRefusal("receiptnet-cli print", [&] { return readRequest(parser, options); });
    if (!request)
        return 2;
    std::optional<ByteString> fromFile;
    if (const auto exitCode = options.fileJobs.read(parser, fromFile))
        return *exitCode;
    std::optional<ByteString> identity;
    if (parser.isSet(options.identify)) {
        try {
            identity = identityPage(*request);
        } catch (const net::NetworkError& error) {
            std::fprintf(stderr, "%s\n", forTerminal(error.what()).c_str());
            return 1;
        }
        if (!identity)
            return 1;
    }
    ByteString job = fromFile       ? std::move(*fromFile)
                     : identity ? std::move(*identity)
                                : builtJob(parser, options, request->qrSize);
    if (const auto exitCode = options.fileJobs.writePreview(parser, job))
        return *exitCode;
    return report(*request, send(*request, std::move(job)));
}

} // namespace receiptnet::cli
