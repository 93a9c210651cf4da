#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace receiptnet::render {

/// What a dot of the preview shows: nothing, the printer's ink, or one of
/// the renderer's own notes (drawn in a colour no thermal printer has, so
/// nobody mistakes them for print).
enum class Ink : std::uint8_t { None, Black, Note };

/// The roll of an 80 mm printer seen as dots: 512 across the print area at
/// 180 dpi, and as long as the job feeds, up to a cap.
class Paper {
public:
    static constexpr int kWidth = 512;
    static constexpr int kDotsPerInch = 180;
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

    /// The paper as a picture: white paper, black print, blue notes. The
    /// paper is left empty, its memory given back.
    QImage takeImage();

private:
    // The roll grows in blocks of rows that never move, so a long receipt
    // is not copied each time it outgrows its memory.
    static constexpr int kBlockRows = 128;

    std::uint8_t* row(int y) { return blocks_[std::size_t(y / kBlockRows)].data() + std::size_t(y % kBlockRows) * kWidth; }
    const std::uint8_t* row(int y) const
    {
        return blocks_[std::size_t(y / kBlockRows)].data() + std::size_t(y % kBlockRows) * kWidth;
    }

    std::vector<std::vector<std::uint8_t>> blocks_;
    int length_ = 0;
};

} // namespace receiptnet::render
