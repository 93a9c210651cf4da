// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace receiptnet::cli {

/// While it lives, SIGINT and SIGTERM quit the application's event loop
/// instead of killing the process, so that a watch ends with exit code 0 and
/// its sockets closed. The signal handler only writes a byte to a pipe; the
/// quit happens on the event loop.
class QuitOnStopSignals : public QObject {
public:
    QuitOnStopSignals();
    ~QuitOnStopSignals() override;

    QuitOnStopSignals(const QuitOnStopSignals&) = delete;
    QuitOnStopSignals& operator=(const QuitOnStopSignals&) = delete;

private:
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_; // goes before the pipe it watches
};

} // namespace receiptnet::cli
