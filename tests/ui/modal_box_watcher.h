// SPDX-License-Identifier: Apache-2.0
#pragma once

// Message boxes wait for the user: in a test nobody would ever close them.
// The watcher looks for one every few milliseconds (from within a modal
// box's own event loop, or beside a box that blocks nothing), notes what it
// shows and presses OK.

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <vector>

namespace receiptnet::testing {

struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

/// The message box up now, modal or not, if any.
inline QMessageBox* shownMessageBox()
{
    if (auto* modal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        return modal;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            return box;
    return nullptr;
}

class ModalBoxWatcher {
public:
    /// Leaves each box open for holdMilliseconds, calling whileShown at every
    /// look while it is, so a test can watch what goes on behind a box.
    explicit ModalBoxWatcher(int holdMilliseconds = 0, std::function<void()> whileShown = {})
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, holdMilliseconds, whileShown] {
            QMessageBox* box = shownMessageBox();
            if (!box)
                return;
            if (box != current_) {
                current_ = box;
                shownFor_.start();
            }
            if (whileShown)
                whileShown();
            if (shownFor_.elapsed() < holdMilliseconds || (keepOpen && keepOpen(*box)))
                return;
            boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
            current_ = nullptr;
            box->done(QMessageBox::Ok);
        });
        timer_.start(5);
    }

    std::vector<ShownBox> boxes;
    /// Besides the hold time, a box stays open while this says so.
    std::function<bool(const QMessageBox&)> keepOpen;

private:
    QTimer timer_;
    QMessageBox* current_ = nullptr;
    QElapsedTimer shownFor_;
};

} // namespace receiptnet::testing
