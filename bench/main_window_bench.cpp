// SPDX-License-Identifier: Apache-2.0
// The main window's figures: time from process start to the window shown
// and peak memory, over several runs of a fresh process each, against a
// minimal Qt window (a list and ten buttons) started by the same program in
// turn, so that both load the same libraries; and the event loop's longest
// stall (the latency of a zero timer) while a thousand
// simulated printers answer one search, and while a 1 MiB job is sent.
//
// Run inside a private network namespace, on a display or under Xvfb:
//   scripts/in-netns.sh xvfb-run -a build/release/bench/main_window_bench [runs] [printers]

#include "sim/printer_simulator.h"
#include "sim/private_network.h"
#include "ui/config_form.h"
#include "ui/main_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

using namespace receiptnet;

namespace {

constexpr const char* kShowOnce = "--show-once";
constexpr const char* kShowMinimalOnce = "--show-minimal-once";

std::int64_t monotonicMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The child: the program's start sequence up to the window's first paint,
// then the moment of that paint on the monotonic clock, and out.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            std::printf("%lld\n", static_cast<long long>(monotonicMicroseconds()));
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
        return false;
    }

private:
    bool seen_ = false;
};

int showOnce(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::TMainForm MainForm;
    ui::TConfigForm ConfigForm([&MainForm]() -> TPrinterInfo& { return MainForm.SelectedPrinter(); }, &MainForm);
    MainForm.setConfigForm(&ConfigForm);
    FirstPaint firstPaint;
    MainForm.installEventFilter(&firstPaint);
    MainForm.show();
    return QApplication::exec();
}

// The yardstick: the least a window with a list and ten buttons costs.
int showMinimalOnce(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new QListView(&window);
    list->setModel(new QStringListModel(&window));
    layout->addWidget(list);
    for (int i = 0; i < 10; ++i)
        layout->addWidget(new QPushButton(QStringLiteral("Button %1").arg(i), &window));
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.show();
    return QApplication::exec();
}

struct Start {
    double milliseconds;
    double peakMegabytes;
};

// Spawns this program in show-once mode and reads when it painted; the
// kernel reports the child's peak resident memory when it is reaped.
Start startOnce(const char* self, const char* mode)
{
    int out[2];
    if (pipe(out) != 0)
        std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* const childArgv[] = {const_cast<char*>(self), const_cast<char*>(mode), nullptr};
    const std::int64_t started = monotonicMicroseconds();
    pid_t child = 0;
    if (posix_spawn(&child, self, &actions, nullptr, childArgv, environ) != 0)
        std::exit(1);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char line[64] = {};
    const ssize_t n = read(out[0], line, sizeof line - 1);
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the window did not show (status %d)\n", status);
        std::exit(1);
    }
    return {(std::atoll(line) - started) / 1000.0, usage.ru_maxrss / 1024.0};
}

// The longest wait of a zero timer: how long the event loop was kept from
// timers and painting.
class StallMeter : public QObject {
public:
    StallMeter()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            const std::int64_t now = monotonicMicroseconds();
            if (last_ != 0)
                longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        timer_.start(0);
    }
    double longestMilliseconds() const { return longest_ / 1000.0; }

private:
    QTimer timer_;
    std::int64_t last_ = 0;
    std::int64_t longest_ = 0;
};

bool runUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void measureStalls(int argc, char** argv, std::size_t printers)
{
    sim::requirePrivateNetwork();
    QApplication app(argc, argv);
    sim::PrinterSimulator simulator;
    for (std::size_t i = 0; i < printers; ++i)
        simulator.addPrinter(sim::PrinterSimulator::makePrinter(i));
    simulator.start();

    ui::TMainForm form(ui::SearchScope::LoopbackOnly);
    form.show();
    runUntil([] { return false; }, 200);

    auto complete = [&] {
        if (form.printers().size() < printers)
            return false;
        for (std::size_t row = 0; row < form.printers().size(); ++row)
            if (form.printers().at(row).Administrator.empty())
                return false;
        return true;
    };
    {
        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        const bool done = runUntil(complete, 60000);
        std::printf("search, %zu printers: %s in %.0f ms, longest event-loop stall %.1f ms\n", printers,
                    done ? "all complete" : "NOT all complete", double(clock.elapsed()),
                    meter.longestMilliseconds());
    }

    auto* list = form.findChild<QListView*>(QStringLiteral("ListBox1"));
    list->setCurrentIndex(list->model()->index(0, 0));
    const QString line = QString(63, QLatin1Char('x')) + QLatin1Char('\n');
    form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setPlainText(line.repeated((1 << 20) / 65));
    const std::string printer = form.printers().at(0).IP;
    {
        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        form.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        const bool sent = runUntil([&] { return !simulator.printJobs(printer).empty(); }, 60000);
        std::printf("1 MiB text job: %s in %.0f ms (%zu bytes), longest event-loop stall %.1f ms\n",
                    sent ? "received" : "NOT received", double(clock.elapsed()),
                    sent ? simulator.printJobs(printer).front().size() : std::size_t(0),
                    meter.longestMilliseconds());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], kShowOnce) == 0)
        return showOnce(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], kShowMinimalOnce) == 0)
        return showMinimalOnce(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::size_t printers = argc > 2 ? std::size_t(std::atoll(argv[2])) : 1000;

    // In turn, so that a machine whose speed drifts moves both alike.
    std::vector<double> windowTimes, minimalTimes, ratios;
    double windowPeak = 0, minimalPeak = 0;
    for (int i = 0; i < runs; ++i) {
        const Start window = startOnce("/proc/self/exe", kShowOnce);
        const Start minimal = startOnce("/proc/self/exe", kShowMinimalOnce);
        windowTimes.push_back(window.milliseconds);
        minimalTimes.push_back(minimal.milliseconds);
        ratios.push_back(window.milliseconds / minimal.milliseconds);
        windowPeak = std::max(windowPeak, window.peakMegabytes);
        minimalPeak = std::max(minimalPeak, minimal.peakMegabytes);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("start to window shown, %d runs each: median %.0f ms (minimal window %.0f ms), "
                "median ratio %.2f; peak memory at most %.1f MB (minimal window %.1f MB)\n",
                runs, median(windowTimes), median(minimalTimes), median(ratios), windowPeak, minimalPeak);
    measureStalls(argc, argv, printers);
    return 0;
}
