// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QLabel>

namespace receiptnet::ui {

/// A label that reports a click of the left mouse button: the links of the
/// bottom line and the language flags.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace receiptnet::ui
