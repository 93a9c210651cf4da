// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "ui/fixed_row_height_delegate.h"

namespace receiptnet::ui {

/// Rows of the designed height whose text, when the row is too narrow to
/// show it all, shows whole in a tooltip. The text is what printers sent, so
/// the tooltip shows it as plain text.
class CutTextTooltipDelegate : public FixedRowHeightDelegate {
public:
    using FixedRowHeightDelegate::FixedRowHeightDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

} // namespace receiptnet::ui
