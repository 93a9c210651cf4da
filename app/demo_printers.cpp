// SPDX-License-Identifier: Apache-2.0
#include "demo_printers.h"

#include "program/private_folder.h"
#include "render/receipt_png.h"

#include <QStandardPaths>

namespace receiptnet::app {
namespace {

constexpr std::size_t kDemoPrinters = 3;

sim::SimulatorOptions demoOptions(const std::filesystem::path& jobFolder, sim::JobDrawer& drawer)
{
    sim::SimulatorOptions options;
    options.loopbackSendersOnly = true;
    options.jobFolder = jobFolder;
    // Jobs go to files only: the demo runs as long as the window, and any
    // local program may send its printers jobs.
    options.keptJobBytes = 0;
    // A newcomer with no printer sees the receipts the buttons made, drawn
    // apart from the print ports.
    options.jobFiled = [&drawer](const std::filesystem::path& jobFile, sim::JobEnd) { drawer.add(jobFile); };
    return options;
}

} // namespace

DemoPrinters::DemoPrinters(const std::filesystem::path& jobFolder)
    : drawer_([](const std::filesystem::path& jobFile) {
        render::drawJobBeside(jobFile, "receiptnet", render::defaultPrinterModel());
    })
    , simulator_(demoOptions(jobFolder, drawer_))
{
    for (std::size_t index = 0; index < kDemoPrinters; ++index) {
        sim::VirtualPrinter printer = sim::PrinterSimulator::makePrinter(index);
        // One printer without a location, so the list shows both caption forms.
        if (index == 1)
            printer.configured.Location.clear();
        addresses_.push_back(printer.address);
        simulator_.addPrinter(std::move(printer));
    }
    simulator_.start();
}

// The user's runtime folder is theirs alone (Qt checks its owner and rights
// before naming it); without one, a fresh folder that nobody else can have
// prepared. A fixed name in the shared temporary folder could be another
// user's, or a link they laid to somewhere else.
std::filesystem::path DemoPrinters::defaultJobFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return program::freshPrivateFolder("receiptnet-demo");
    const std::filesystem::path folder = std::filesystem::path(runtime.toStdString()) / "receiptnet-demo";
    program::ownPrivateFolder(folder);
    return folder;
}

} // namespace receiptnet::app
