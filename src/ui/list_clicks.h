// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QObject>

class QAbstractItemView;

namespace receiptnet::ui {

/// The printer list's mouse habits: a click on its empty part leaves the
/// selection alone (the user has not chosen "no printer"), and a double
/// click anywhere on it, rows or empty part, is one request to act on the
/// selection, which the owner answers as it answers its button.
class ListClicks : public QObject {
    Q_OBJECT
public:
    /// Watches view's viewport; view owns this.
    explicit ListClicks(QAbstractItemView* view);

signals:
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* view_;
    QObject* viewport_;
};

} // namespace receiptnet::ui
