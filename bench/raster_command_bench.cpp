// SPDX-License-Identifier: Apache-2.0
// How long the raster image command takes to build: once per window for the
// built-in logo, and for a full-width receipt picture as an upper bound.

#include "printing/bmp_reader.h"
#include "printing/raster_command.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

namespace {

using namespace receiptnet;
using printing::PixelImage;

PixelImage builtInPicture()
{
    std::ifstream in(std::string(RECEIPTNET_RESOURCES_DIR) + "/logo.bmp", std::ios::binary);
    const ByteString file{std::istreambuf_iterator<char>(in), {}};
    return printing::readBmp(asBytes(file));
}

// 576 dots is the print width of 80 mm paper; 4000 rows is a long receipt.
// Diagonal stripes with some grey give every byte a mix of dots and gaps.
PixelImage fullWidthReceipt()
{
    PixelImage picture(576, 4000);
    for (std::size_t y = 0; y < picture.height(); ++y) {
        auto row = picture.row(y);
        for (std::size_t x = 0; x < row.size(); ++x)
            if ((x + y) % 7 < 3)
                row[x] = {std::uint8_t(x % 200), std::uint8_t(x % 200), std::uint8_t(x % 200)};
    }
    return picture;
}

void runRaster(benchmark::State& state, const PixelImage& picture)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        const ByteString command = printing::rasterImageCommand(picture);
        bytes = command.size();
        benchmark::DoNotOptimize(command.data());
    }
    state.counters["command_bytes"] = double(bytes);
    state.counters["pixels/s"] = benchmark::Counter(double(picture.width() * picture.height()) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

void BM_RasterBuiltInPicture(benchmark::State& state)
{
    runRaster(state, builtInPicture());
}
BENCHMARK(BM_RasterBuiltInPicture)->Unit(benchmark::kMicrosecond);

void BM_RasterFullWidthReceipt(benchmark::State& state)
{
    runRaster(state, fullWidthReceipt());
}
BENCHMARK(BM_RasterFullWidthReceipt)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
