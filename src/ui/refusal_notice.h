// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstddef>

class QWidget;

namespace receiptnet::net {
class ControlChannel;
}

namespace receiptnet::ui {

/// The "Protocol error" message for printers' refusals, shown once for a
/// burst of them. At most one box is up at a time; while it is, reception
/// waits, as for any message, and the refusals that arrive meanwhile are
/// taken out of the wait and counted in the box rather than each bringing a
/// box of its own once it closes. The box does not block the window, so the
/// window can be closed whatever the printers send.
class RefusalNotice : public QObject {
    Q_OBJECT
public:
    /// window owns the box; channel is the endpoint whose reception waits.
    RefusalNotice(QWidget* window, net::ControlChannel& channel);
    ~RefusalNotice() override;

    /// A printer refused: shows the box, or counts the refusal in the one up.
    void refused();

    /// How often the box takes in the refusals that have arrived behind it.
    static constexpr std::chrono::milliseconds kCountInterval{100};

private:
    void takeWaitingRefusals();
    void closed();

    QWidget* window_;
    net::ControlChannel& channel_;
    QPointer<QMessageBox> box_;
    QTimer countTimer_;
    std::size_t refusals_ = 0;
};

} // namespace receiptnet::ui
