// SPDX-License-Identifier: Apache-2.0
#pragma once

// Letting the Qt event loop run in a test until something has happened.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace receiptnet::testing {

/// Runs the event loop until done() holds or the time is up; returns done().
/// It wakes every few milliseconds, since done() may also wait for other
/// threads (a simulated printer), which post no event.
inline bool spinUntil(const std::function<bool()>& done, int milliseconds = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

/// Runs the event loop for a while, for what must not happen.
inline void spinFor(int milliseconds)
{
    spinUntil([] { return false; }, milliseconds);
}

} // namespace receiptnet::testing
