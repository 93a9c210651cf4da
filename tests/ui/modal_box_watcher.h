#pragma once

// Message boxes are modal: in a test nobody would ever close them. The
// watcher looks for one every few milliseconds from within the box's own
// event loop, notes what it shows and presses OK.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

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
    ModalBoxWatcher()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
                box->done(QMessageBox::Ok);
            }
        });
        timer_.start(5);
    }

    std::vector<ShownBox> boxes;

private:
    QTimer timer_;
};

} // namespace receiptnet::testing
