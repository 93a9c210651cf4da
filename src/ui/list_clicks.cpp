#include "ui/list_clicks.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace receiptnet::ui {

ListClicks::ListClicks(QAbstractItemView* view)
    : QObject(view)
    , view_(view)
{
    view->viewport()->installEventFilter(this);
}

bool ListClicks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view_->viewport())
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
