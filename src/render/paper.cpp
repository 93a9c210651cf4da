// SPDX-License-Identifier: Apache-2.0
#include "render/paper.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace receiptnet::render {

// Adds whole blocks until they cover rows: feeding 300 rows onto an empty paper takes three
// 128-row blocks and sets the length to 300.
bool Paper::feedTo(int rows)
{
    const bool fits = rows <= maxLength_;
    rows = std::min(rows, maxLength_);
    const std::size_t blockBytes = std::size_t(kBlockRows) * std::size_t(width_);
    // Both calloc's zeroed memory and the memset below must read as blank dots.
    static_assert(int(Ink::None) == 0);
    // A block holds kBlockRows times width bytes, so spares of another width are dropped.
    if (spareWidth_ != width_) {
        spareBlocks_.clear();
        spareWidth_ = width_;
    }
    while (int(blocks_.size()) * kBlockRows < rows) {
        Block block;
        if (spareBlocks_.empty()) {
            block.reset(static_cast<std::uint8_t*>(std::calloc(blockBytes, 1)));
            if (!block)
                throw std::bad_alloc();
        } else {
            block = std::move(spareBlocks_.back());
            spareBlocks_.pop_back();
            std::memset(block.get(), int(Ink::None), blockBytes);
        }
        blocks_.push_back(std::move(block));
    }
    // Feeding to a row already passed never shortens the paper.
    length_ = std::max(length_, rows);
    return fits;
}

Ink Paper::at(int x, int y) const
{
    if (x < 0 || x >= width_ || y < 0 || y >= length_)
        return Ink::None;
    return Ink(row(y)[x]);
}

void Paper::fill(int x, int y, int width, int height, Ink ink)
{
    // Clipped to the width and the fed length; a rectangle wholly outside leaves left >= right or
    // top >= bottom and draws nothing.
    const int left = std::max(x, 0), right = std::min(x + width, width_);
    const int top = std::max(y, 0), bottom = std::min(y + height, length_);
    for (int row = top; row < bottom && left < right; ++row)
        std::memset(this->row(row) + left, int(ink), std::size_t(right - left));
}

thread_local std::vector<Paper::Block> Paper::spareBlocks_;
thread_local int Paper::spareWidth_ = 0;

void Paper::clear()
{
    if (spareWidth_ != width_) {
        spareBlocks_.clear();
        spareWidth_ = width_;
    }
    // Blocks past kSpareBlocks are freed by FreeBlock when blocks_ is cleared.
    for (Block& block : blocks_)
        if (spareBlocks_.size() < kSpareBlocks)
            spareBlocks_.push_back(std::move(block));
    blocks_.clear();
    length_ = 0;
}

} // namespace receiptnet::render
