#include "render/paper.h"

#include <algorithm>
#include <cstring>

namespace receiptnet::render {

bool Paper::feedTo(int rows)
{
    const bool fits = rows <= kMaxLength;
    rows = std::min(rows, kMaxLength);
    while (int(blocks_.size()) * kBlockRows < rows)
        blocks_.emplace_back(std::size_t(kBlockRows) * kWidth, std::uint8_t(Ink::None));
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

void Paper::clear()
{
    blocks_.clear();
    length_ = 0;
}

} // namespace receiptnet::render
