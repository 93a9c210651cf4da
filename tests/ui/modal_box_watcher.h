#pragma once

// Message boxes are modal: in a test nobody would ever close them. The
// watcher looks for one every few milliseconds from within the box's own
// event loop, notes what it shows and presses OK.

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

class ModalBoxWatcher {
public:
    /// Leaves each box open for holdMilliseconds, calling whileShown at every
    /// look while it is, so a test can watch what goes on behind a box.
    explicit ModalBoxWatcher(int holdMilliseconds = 0, std::function<void()> whileShown = {})
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, holdMilliseconds, whileShown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (box != current_) {
                current_ = box;
                shownFor_.start();
            }
            if (whileShown)
                whileShown();
            if (shownFor_.elapsed() < holdMilliseconds)
                return;
            boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
            current_ = nullptr;
            box->done(QMessageBox::Ok);
        });
        timer_.start(5);
    }

    std::vector<ShownBox> boxes;

private:
    QTimer timer_;
    QMessageBox* current_ = nullptr;
    QElapsedTimer shownFor_;
};

} // namespace receiptnet::testing
