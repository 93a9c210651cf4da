// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "render/printer_models.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace receiptnet::render {

/// What a dot of the preview shows: nothing, the printer's ink, or one of
/// the renderer's own notes (drawn in a colour no thermal printer has, so
/// nobody mistakes them for print).
enum class Ink : std::uint8_t { None, Black, Note };

/// How each Ink looks in a picture of the paper, in the order of its values.
struct InkColour {
    std::uint8_t red, green, blue;
};
inline constexpr std::array<InkColour, 3> kInkColours{{{255, 255, 255}, {0, 0, 0}, {31, 78, 158}}};

/// The roll of a printer seen as dots: its print width across (512 on the
/// 80 mm 180-dpi models), and as long as the job feeds, up to 2 m (on those
/// models 14,173 rows, a picture of 7 MB at the most).
class Paper {
public:
    explicit Paper(const PrinterModel& model = defaultPrinterModel())
        : width_(model.printWidthDots)
        , dotsPerInch_(model.dotsPerInch)
        , dotsPerMetre_(model.dotsPerMetre())
        , maxLength_(model.maxRows())
    {
    }
    ~Paper() { clear(); }
    Paper(Paper&&) noexcept = default;
    Paper& operator=(Paper&&) noexcept = default;

    int width() const { return width_; }
    int dotsPerInch() const { return dotsPerInch_; }
    int dotsPerMetre() const { return dotsPerMetre_; }
    /// The rows of 2 m, past which nothing is fed.
    int maxLength() const { return maxLength_; }

    /// Rows fed so far.
    int length() const { return length_; }
    /// Feeds the paper up to row `rows` (rows below are blank); false when
    /// that would pass the cap, in which case it feeds up to the cap.
    bool feedTo(int rows);

    /// Marks the dot at (x, y); dots outside the width or the fed length are
    /// dropped, as a printer drops what falls off its head.
    void set(int x, int y, Ink ink)
    {
        if (x >= 0 && x < width_ && y >= 0 && y < length_)
            row(y)[x] = std::uint8_t(ink);
    }
    Ink at(int x, int y) const;
    /// Marks a rectangle, clipped like set().
    void fill(int x, int y, int width, int height, Ink ink);

    /// Row `y` of the fed length, width() dots (Ink values), for writing the
    /// paper out as a picture.
    const std::uint8_t* rowAt(int y) const { return row(y); }
    /// Empties the paper, keeping its memory for the next paper drawn on
    /// this thread.
    void clear();

private:
    // The roll grows in blocks of rows that never move, so a long receipt
    // is not copied each time it outgrows its memory.
    static constexpr int kBlockRows = 128;

    std::uint8_t* row(int y) { return blocks_[std::size_t(y / kBlockRows)].get() + std::size_t(y % kBlockRows) * width_; }
    const std::uint8_t* row(int y) const
    {
        return blocks_[std::size_t(y / kBlockRows)].get() + std::size_t(y % kBlockRows) * width_;
    }

    struct FreeBlock {
        void operator()(std::uint8_t* block) const { std::free(block); }
    };
    using Block = std::unique_ptr<std::uint8_t[], FreeBlock>;

    // Blocks of finished papers, kept for the next paper of the same thread
    // (at most kSpareBlocks): given back to the allocator, their memory went
    // back to the system, and the next receipt spent three quarters of its
    // time faulting fresh pages in.
    static constexpr std::size_t kSpareBlocks = 32; // 2 MiB, a receipt of 4,096 rows
    // Spare blocks are of one width, the last paper's: a paper of another
    // width lets them go.
    static thread_local std::vector<Block> spareBlocks_;
    static thread_local int spareWidth_;

    std::vector<Block> blocks_;
    int width_;
    int dotsPerInch_;
    int dotsPerMetre_;
    int maxLength_;
    int length_ = 0;
};

} // namespace receiptnet::render
