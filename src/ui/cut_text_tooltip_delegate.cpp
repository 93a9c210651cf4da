// SPDX-License-Identifier: Apache-2.0
#include "ui/cut_text_tooltip_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace receiptnet::ui {
namespace {

// A tooltip takes anything that looks like markup for markup; escaped and
// kept on one line, the text shows exactly as the row would.
QString asPlainTooltip(const QString& text)
{
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

bool CutTextTooltipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                       const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return FixedRowHeightDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // A list row is as wide as its text; what shows of it is what the
    // viewport shows.
    item.rect = item.rect.intersected(view->viewport()->rect());
    const QStyle* style = view->style();
    // The room the style draws the text in: its text rectangle less the
    // margin it keeps on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view).width() - 2 * margin;
    if (item.fontMetrics.horizontalAdvance(item.text) <= room) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), asPlainTooltip(item.text), view->viewport(), view->visualRect(index));
    return true;
}

} // namespace receiptnet::ui
