// SPDX-License-Identifier: Apache-2.0
#include "ui/list_clicks.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace receiptnet::ui {

ListClicks::ListClicks(QAbstractItemView* view)
    : QObject(view)
    , view_(view)
    , viewport_(view->viewport())
{
    viewport_->installEventFilter(this);
}

bool ListClicks::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport kept from the start, not asked of the view: the viewport
    // still has events (its own destruction) once the view is half destroyed.
    if (watched != viewport_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // Taken whole, so the view's own double click (rows only) never
        // comes as a second request.
        emit doubleClicked();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return !view_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid();
    default:
        return false;
    }
}

} // namespace receiptnet::ui
