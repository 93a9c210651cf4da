// SPDX-License-Identifier: Apache-2.0
#include "stop_signals.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace receiptnet::cli {
namespace {

// The pipe's write end for the handler; -1 while no QuitOnStopSignals lives, so a signal then
// writes nothing.
volatile std::sig_atomic_t gWakeFd = -1;

// Does only async-signal-safe work: one write to a non-blocking pipe, with errno restored so the
// interrupted code sees its own.
extern "C" void onStopSignal(int)
{
    const int saved = errno;
    if (gWakeFd >= 0)
        [[maybe_unused]] auto written = ::write(gWakeFd, "x", 1);
    errno = saved;
}

void handleStopSignals(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

} // namespace

QuitOnStopSignals::QuitOnStopSignals()
{
    // Non-blocking, so the handler never stalls on a full pipe and the drain loop ends once the
    // pipe is empty.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) < 0)
        throw std::runtime_error("no pipe for the stop signals");
    gWakeFd = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char drained[16];
        while (::read(pipe_[0], drained, sizeof drained) > 0) {
        }
        QCoreApplication::quit();
    });
    handleStopSignals(onStopSignal);
}

// Default handlers and -1 come back before the pipe closes, so no later signal writes to a closed
// or reused descriptor.
QuitOnStopSignals::~QuitOnStopSignals()
{
    handleStopSignals(SIG_DFL);
    gWakeFd = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

} // namespace receiptnet::cli
