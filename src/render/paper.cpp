#include "render/paper.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace receiptnet::render {

bool Paper::feedTo(int rows)
{
    const bool fits = rows <= kMaxLength;
    rows = std::min(rows, kMaxLength);
    constexpr std::size_t kBlockBytes = std::size_t(kBlockRows) * kWidth;
    static_assert(int(Ink::None) == 0);
    while (int(blocks_.size()) * kBlockRows < rows) {
        Block block;
        if (spareBlocks_.empty()) {
            block.reset(static_cast<std::uint8_t*>(std::calloc(kBlockBytes, 1)));
            if (!block)
                throw std::bad_alloc();
        } else {
            block = std::move(spareBlocks_.back());
            spareBlocks_.pop_back();
            std::memset(block.get(), int(Ink::None), kBlockBytes);
        }
        blocks_.push_back(std::move(block));
    }
    length_ = std::max(length_, rows);
    return fits;
}

Ink Paper::at(int x, int y) const
{
    if (x < 0 || x >= kWidth || y < 0 || y >= length_)
        return Ink::None;
    return Ink(row(y)[x]);
}

void Paper::fill(int x, int y, int width, int height, Ink ink)
{
    const int left = std::max(x, 0), right = std::min(x + width, kWidth);
    const int top = std::max(y, 0), bottom = std::min(y + height, length_);
    for (int row = top; row < bottom && left < right; ++row)
        std::memset(this->row(row) + left, int(ink), std::size_t(right - left));
}

thread_local std::vector<Paper::Block> Paper::spareBlocks_;

void Paper::clear()
{
    for (Block& block : blocks_)
        if (spareBlocks_.size() < kSpareBlocks)
            spareBlocks_.push_back(std::move(block));
    blocks_.clear();
    length_ = 0;
}

} // namespace receiptnet::render
