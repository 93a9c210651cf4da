#pragma once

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

/// The roll of an 80 mm printer seen as dots: 512 across the print area at
/// 180 dpi, and as long as the job feeds, up to a cap.
class Paper {
public:
    Paper() = default;
    ~Paper() { clear(); }
    Paper(Paper&&) noexcept = default;
    Paper& operator=(Paper&&) noexcept = default;

    static constexpr int kWidth = 512;
    static constexpr int kDotsPerInch = 180;
    /// The same in the unit picture files use, so that viewers show the
    /// receipt at its printed size.
    static constexpr int kDotsPerMetre = int(kDotsPerInch / 0.0254 + 0.5);
    /// 2 m of paper: no receipt is longer, and a hostile job cannot make the
    /// picture (512 x 14173 dots, 7 MB) any larger.
    static constexpr int kMaxLength = 14173;

    /// Rows fed so far.
    int length() const { return length_; }
    /// Feeds the paper up to row `rows` (rows below are blank); false when
    /// that would pass the cap, in which case it feeds up to the cap.
    bool feedTo(int rows);

    /// Marks the dot at (x, y); dots outside the width or the fed length are
    /// dropped, as a printer drops what falls off its head.
    void set(int x, int y, Ink ink)
    {
        if (x >= 0 && x < kWidth && y >= 0 && y < length_)
            row(y)[x] = std::uint8_t(ink);
    }
    Ink at(int x, int y) const;
    /// Marks a rectangle, clipped like set().
    void fill(int x, int y, int width, int height, Ink ink);

    /// Row `y` of the fed length, kWidth dots (Ink values), for writing the
    /// paper out as a picture.
    const std::uint8_t* rowAt(int y) const { return row(y); }
    /// Empties the paper, keeping its memory for the next paper drawn on
    /// this thread.
    void clear();

private:
    // The roll grows in blocks of rows that never move, so a long receipt
    // is not copied each time it outgrows its memory.
    static constexpr int kBlockRows = 128;

    std::uint8_t* row(int y) { return blocks_[std::size_t(y / kBlockRows)].get() + std::size_t(y % kBlockRows) * kWidth; }
    const std::uint8_t* row(int y) const
    {
        return blocks_[std::size_t(y / kBlockRows)].get() + std::size_t(y % kBlockRows) * kWidth;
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
    static thread_local std::vector<Block> spareBlocks_;

    std::vector<Block> blocks_;
    int length_ = 0;
};

} // namespace receiptnet::render
