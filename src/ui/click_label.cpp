// SPDX-License-Identifier: Apache-2.0
#include "ui/click_label.h"

#include <QMouseEvent>

namespace receiptnet::ui {

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Released outside the label means the user changed their mind.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace receiptnet::ui
