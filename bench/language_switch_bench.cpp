// SPDX-License-Identifier: Apache-2.0
// Time of one flag click on the real windows: the main window's resource and
// the dialog's, read from the program's resources and applied, as the user
// waits for it. The clicks alternate between the two flags, so every click
// changes every text it names.

#include "ui/config_form.h"
#include "ui/main_form.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <array>

using namespace receiptnet;
using namespace receiptnet::ui;

namespace {

void flagClick(benchmark::State& state)
{
    TMainForm MainForm;
    TConfigForm ConfigForm([&MainForm]() -> TPrinterInfo& { return MainForm.SelectedPrinter(); }, &MainForm);
    MainForm.setConfigForm(&ConfigForm);
    std::array<QObject, 2> flags;
    flags[0].setProperty("tag", 2);
    flags[1].setProperty("tag", 1);
    std::size_t next = 0;
    for (auto _ : state) {
        MainForm.Image2Click(&flags[next]);
        next ^= 1;
    }
}
BENCHMARK(flagClick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
