#include "demo_printers.h"

#include "render/receipt_png.h"

#include <QDir>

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
    std::filesystem::create_directories(jobFolder);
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

std::filesystem::path DemoPrinters::defaultJobFolder()
{
    return std::filesystem::path(QDir::tempPath().toStdString()) / "receiptnet-demo";
}

} // namespace receiptnet::app
