// SPDX-License-Identifier: Apache-2.0
#include "render/paper_png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace receiptnet::render {
namespace {

// A receipt is mostly white paper. On a typical one (render_bench's
// BM_TypicalReceiptPng, 512 x 1538 dots) zlib's level 1 wrote 9.0 KB in
// 1.6 ms, level 3 7.4 KB in 1.8 ms, its default 6 5.5 KB in 2.6 ms and 9
// 5.2 KB in 8.5 ms.
constexpr int kCompressionLevel = 3;

// Three inks fit in two bits: a row of 512 dots is 128 bytes, a quarter of
// one byte a dot, and so is what zlib has to read.
constexpr int kBitsPerDot = 2;
constexpr int kDotsPerByte = 8 / kBitsPerDot;
static_assert(kInkColours.size() <= (1u << kBitsPerDot));

constexpr std::uint8_t kColourTypePalette = 3;
constexpr std::uint8_t kFilterNone = 0;
constexpr std::uint8_t kUnitMetre = 1;

void appendBigEndian(ByteString& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xFF));
}

void appendChunk(ByteString& out, const char (&type)[5], const ByteString& data)
{
    appendBigEndian(out, std::uint32_t(data.size()));
    const std::size_t typeAt = out.size();
    out.append(type, 4);
    out += data;
    const auto* checked = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    appendBigEndian(out, std::uint32_t(crc32(0, checked, uInt(out.size() - typeAt))));
}

// Each row as PNG stores it: its filter byte, then the dots packed from the
// most significant bits. Every model's print width is whole bytes of them.
void packRow(const std::uint8_t* dots, int width, std::vector<std::uint8_t>& row)
{
    row[0] = kFilterNone;
    for (std::size_t byte = 0; byte < std::size_t(width / kDotsPerByte); ++byte) {
        const std::uint8_t* four = dots + byte * kDotsPerByte;
        row[1 + byte] = std::uint8_t(four[0] << 6 | four[1] << 4 | four[2] << 2 | four[3]);
    }
}

// zlib's stream, ended however the compression ends.
struct Deflater {
    z_stream stream{};

    Deflater()
    {
        if (deflateInit(&stream, kCompressionLevel) != Z_OK)
            throw std::runtime_error("cannot start zlib's compression");
    }
    ~Deflater() { deflateEnd(&stream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
};

// The rows deflated as they are packed, so that the picture is never held
// whole a second time.
ByteString compressedRows(const Paper& paper)
{
    Deflater deflater;
    z_stream& stream = deflater.stream;
    ByteString out;
    const std::size_t rowBytes = std::size_t(paper.width() / kDotsPerByte);
    std::vector<std::uint8_t> row(1 + rowBytes), blank(1 + rowBytes);
    std::array<Bytef, 64 * 1024> chunk{};
    const int rows = std::max(paper.length(), 1);
    int result = Z_OK;
    for (int y = 0; y < rows; ++y) {
        if (y < paper.length())
            packRow(paper.rowAt(y), paper.width(), row);
        const auto& input = y < paper.length() ? row : blank;
        stream.next_in = const_cast<Bytef*>(input.data());
        stream.avail_in = uInt(input.size());
        const int flush = y + 1 == rows ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = chunk.data();
            stream.avail_out = uInt(chunk.size());
            result = deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - stream.avail_out);
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result == Z_OK));
    }
    if (result != Z_STREAM_END)
        throw std::runtime_error("zlib could not compress the picture");
    return out;
}

} // namespace

ByteString paperPng(const Paper& paper)
{
    ByteString png("\x89PNG\r\n\x1A\n", 8);

    ByteString header;
    appendBigEndian(header, std::uint32_t(paper.width()));
    appendBigEndian(header, std::uint32_t(std::max(paper.length(), 1)));
    header += {char(kBitsPerDot), char(kColourTypePalette), 0 /* deflate */, 0 /* adaptive filters */,
               0 /* not interlaced */};
    appendChunk(png, "IHDR", header);

    ByteString palette;
    for (const InkColour& colour : kInkColours)
        palette += {char(colour.red), char(colour.green), char(colour.blue)};
    appendChunk(png, "PLTE", palette);

    ByteString resolution;
    appendBigEndian(resolution, std::uint32_t(paper.dotsPerMetre()));
    appendBigEndian(resolution, std::uint32_t(paper.dotsPerMetre()));
    resolution.push_back(char(kUnitMetre));
    appendChunk(png, "pHYs", resolution);

    appendChunk(png, "IDAT", compressedRows(paper));
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace receiptnet::render
