// SPDX-License-Identifier: Apache-2.0
// How long the renderer takes, and how much memory it holds at its peak: a
// typical receipt, a point-of-sale encoder's receipt with a QR code and a
// PDF417, the largest QR code, a 1 MiB job, a typical receipt's PNG, and a
// tall photo made into a picture job. Times are the steady state after a warm-up (the glyphs drawn,
// the allocator's pools grown); the whole command's time, start-up included,
// is for timing the program itself. Peak memory is the process's own
// high-water mark of resident memory (getrusage), reset before each
// benchmark, so the picture's own allocation and whatever Qt allocates count
// too; within the run, memory the allocator keeps between iterations counts
// once.

#include "job_sources/picture_to_job.h"
#include "printing/bmp_reader.h"
#include "printing/print_jobs.h"
#include "render/paper_png.h"
#include "render/receipt_renderer.h"

#include <QCoreApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace {

using namespace receiptnet;

// The resident memory the process holds now, in KiB.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Gives what earlier runs freed back to the system and starts a new
// high-water mark at what the process holds then, which it returns: the
// peak above it is what one run touches, not what the allocator kept.
long resetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return residentKiB();
}

// How far resident memory rose above base since the last reset, in MiB.
double peakAboveMiB(long baseKiB)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss - baseKiB) / 1024;
}

ByteString builtInLogo()
{
    std::ifstream in(std::string(RECEIPTNET_RESOURCES_DIR) + "/logo.bmp", std::ios::binary);
    const ByteString file{std::istreambuf_iterator<char>(in), {}};
    return printing::buildFixedPrintJobs(printing::readBmp(asBytes(file))).FBitmapCommand;
}

// About 2 KB: a logo, a heading, forty article lines, a total, a barcode, a cut.
ByteString typicalReceipt()
{
    ByteString job = "\x1B@\x1B" "a\x01" + builtInLogo() + "\n\x1D!\x11" "CAFE DU COIN\n\x1D!\x00\x1B" "a" + '\0';
    for (int line = 0; line < 40; ++line)
        job += "Article " + std::to_string(line) + "\t\t\t" + std::to_string(line * 3 % 17) + ".50\n";
    job += "\x1B" "E\x01TOTAL\t\t\t123.45\n\x1B" "E" + std::string(1, '\0');
    job += printing::BarcodeCommand(u"CODE39");
    job += "\x1B" "d\x03\x1Bi" + std::string(1, '\0');
    return job;
}

ByteString corpusReceipt(const char* file)
{
    std::ifstream in(std::string(RECEIPTNET_CORPUS_DIR) + "/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

ByteString repeatedTo(const ByteString& piece, std::size_t size)
{
    ByteString job;
    while (job.size() < size)
        job += piece;
    return job;
}

void runRender(benchmark::State& state, const ByteString& job)
{
    const long base = resetPeak();
    int rows = 0;
    for (auto _ : state) {
        const auto receipt = render::drawReceipt(job);
        rows = receipt.paper.length();
        benchmark::DoNotOptimize(receipt.paper.rowAt(0));
    }
    state.counters["job_KiB"] = double(job.size()) / 1024;
    state.counters["paper_rows"] = rows;
    state.counters["peak_MiB"] = peakAboveMiB(base);
    state.SetBytesProcessed(std::int64_t(state.iterations() * job.size()));
}

void BM_TypicalReceipt(benchmark::State& state)
{
    runRender(state, typicalReceipt());
}

// The corpus's receipt from @point-of-sale/receipt-printer-encoder: text,
// a price table, EAN-13, CODE128, a QR code and a PDF417, all through zint.
void BM_ReceiptWithQrCodeAndPdf417(benchmark::State& state)
{
    runRender(state, corpusReceipt("point_of_sale_receipt.bin"));
}

// Every receipt of the encoders' corpus (sales and options receipts from
// seven encoders), one after the other.
void BM_EncoderCorpus(benchmark::State& state)
{
    static constexpr const char* kFiles[] = {
        "point_of_sale_receipt.bin", "node_thermal_printer_receipt.bin", "esc_pos_encoder_2_sale.bin",
        "esc_pos_encoder_2_options.bin", "esc_pos_encoder_3_sale.bin", "esc_pos_encoder_3_options.bin",
        "node_escpos_sale.bin", "node_escpos_options.bin", "escpos_buffer_sale.bin", "escpos_buffer_options.bin",
        "xml_escpos_helper_sale.bin", "xml_escpos_helper_options.bin"};
    std::vector<ByteString> jobs;
    std::size_t bytes = 0;
    for (const char* file : kFiles) {
        jobs.push_back(corpusReceipt(file));
        bytes += jobs.back().size();
    }
    const long base = resetPeak();
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const ByteString& job : jobs) {
            const auto receipt = render::drawReceipt(job);
            rows += receipt.paper.length();
            benchmark::DoNotOptimize(receipt.paper.rowAt(0));
        }
    }
    state.counters["receipts"] = double(jobs.size());
    state.counters["paper_rows"] = rows;
    state.counters["peak_MiB"] = peakAboveMiB(base);
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}

// Version 40 at level M (2,300 bytes), 2 dots a module: 354 dots square,
// the largest QR code the printer takes.
void BM_QrCodeVersion40(benchmark::State& state)
{
    runRender(state, printing::qrCodeJob(std::string(2300, 'x'), 2));
}

// A megabyte of receipts: the paper stops at 2 m, the rest is skipped.
void BM_OneMebibyteOfReceipts(benchmark::State& state)
{
    runRender(state, repeatedTo(typicalReceipt(), 1 << 20));
}

// The typical receipt's paper written as a PNG, what a preview does after
// drawing.
void BM_TypicalReceiptPng(benchmark::State& state)
{
    const auto receipt = render::drawReceipt(typicalReceipt());
    const long base = resetPeak();
    std::size_t size = 0;
    for (auto _ : state) {
        const ByteString png = render::paperPng(receipt.paper);
        size = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_KiB"] = double(size) / 1024;
    state.counters["paper_rows"] = receipt.paper.length();
    state.counters["peak_MiB"] = peakAboveMiB(base);
}

// A megabyte of commands that print nothing: every byte is read.
void BM_OneMebibyteOfStatusRequests(benchmark::State& state)
{
    runRender(state, repeatedTo("\x10\x04\x01", 1 << 20));
}

// A photo-like picture: gradients and noise, as a camera's picture has.
QImage photo(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525 + 1013904223;
            const int level = (x * 255 / width + y * 255 / height) / 2 + int(noise >> 28) - 8;
            line[x] = qRgb(std::clamp(level, 0, 255), std::clamp(level + 20, 0, 255), std::clamp(level - 20, 0, 255));
        }
    }
    return picture;
}

void runPicture(benchmark::State& state, const QImage& picture, std::optional<std::uint8_t> threshold = {})
{
    job_sources::PictureOptions options;
    options.threshold = threshold;
    const long base = resetPeak();
    std::size_t size = 0;
    for (auto _ : state) {
        const ByteString job = job_sources::pictureJob(picture, options);
        size = job.size();
        benchmark::DoNotOptimize(job.data());
    }
    state.counters["job_KiB"] = double(size) / 1024;
    state.counters["peak_MiB"] = peakAboveMiB(base);
}

// 4000 rows at the paper's width: dithering and banding only.
void BM_PictureJob512x4000(benchmark::State& state)
{
    runPicture(state, photo(512, 4000));
}

// A camera's 3000 x 4000 photo, scaled down to 512 x 683 first.
void BM_PictureJob3000x4000Photo(benchmark::State& state)
{
    runPicture(state, photo(3000, 4000));
}

// A plain threshold instead of dithering, on the same picture.
void BM_ThresholdPictureJob512x4000(benchmark::State& state)
{
    runPicture(state, photo(512, 4000), 128);
}

constexpr double kWarmUpSeconds = 0.2;
BENCHMARK(BM_TypicalReceipt)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_ReceiptWithQrCodeAndPdf417)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_EncoderCorpus)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_QrCodeVersion40)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_OneMebibyteOfReceipts)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_TypicalReceiptPng)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_OneMebibyteOfStatusRequests)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_PictureJob512x4000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_ThresholdPictureJob512x4000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUpSeconds);
BENCHMARK(BM_PictureJob3000x4000Photo)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUpSeconds);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
