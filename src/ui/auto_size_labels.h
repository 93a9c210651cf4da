#pragma once

#include <QLabel>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace receiptnet::ui {

/// Labels designed to take the size of their text. The layout gives the size
/// the text had when designed; a font that draws a pixel wider, or a longer
/// text in another language, must not cut the last letter.
class AutoSizeLabels {
public:
    /// Never narrower than designed, wider when the text needs it. The first
    /// call, made with the layout as designed, remembers the designed widths;
    /// later calls pass the same labels.
    void fit(std::initializer_list<QLabel*> labels)
    {
        if (designed_.empty())
            for (QLabel* label : labels)
                designed_.emplace_back(label, label->width());
        for (const auto& [label, designedWidth] : designed_)
            label->resize(std::max(designedWidth, label->sizeHint().width()), label->height());
    }

private:
    std::vector<std::pair<QLabel*, int>> designed_;
};

} // namespace receiptnet::ui
