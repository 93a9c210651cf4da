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

QImage Paper::takeImage()
{
    QImage image(kWidth, std::max(length_, 1), QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(31, 78, 158)});
    // Every row is copied over, so only paper never fed needs clearing. The
    // blocks go all at once after the copy: letting each go as soon as it
    // was copied made the next receipt's drawing ten times slower (glibc
    // handed the heap back and the next paper faulted it in again).
    if (length_ == 0)
        image.fill(0);
    for (int y = 0; y < length_; ++y)
        std::memcpy(image.scanLine(y), row(y), kWidth);
    blocks_.clear();
    length_ = 0;
    // 180 dpi, so that viewers show the receipt at its printed size.
    const int dotsPerMetre = int(kDotsPerInch / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

} // namespace receiptnet::render
