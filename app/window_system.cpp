// SPDX-License-Identifier: Apache-2.0
#include "window_system.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace receiptnet::app {
namespace {

// What Qt says while it looks for a display, held back: on success it is
// passed on as it would have been, on failure one line replaces it.
QStringList heldBack;
QtMessageHandler qtHandler = nullptr;

void whileOpening(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        heldBack << message;
        return;
    }
    std::fprintf(stderr, "receiptnet: no display to open the window on (DISPLAY or WAYLAND_DISPLAY); "
                         "receiptnet-cli needs none\n");
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

std::unique_ptr<QApplication> openWindowSystem(int& argc, char** argv)
{
    qtHandler = qInstallMessageHandler(whileOpening);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(qtHandler);
    for (const QString& message : std::exchange(heldBack, {}))
        qWarning("%s", qPrintable(message));
    return application;
}

} // namespace receiptnet::app
