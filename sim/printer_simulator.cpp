// SPDX-License-Identifier: Apache-2.0
#include "sim/printer_simulator.h"

#include "sim/control_server.h"
#include "sim/print_server.h"
#include "sim/printer_fleet.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

namespace receiptnet::sim {
namespace {

// Checked before any port opens: a printer that takes a job it cannot keep
// would lose it while the sender counts it delivered. A file is made there
// for the check, since rights alone do not tell (root passes every rights
// check, and still cannot write to a read-only file system).
void requireFolderTakesFiles(const std::filesystem::path& folder)
{
    int file = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (file < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // A file system without unnamed files: a named one, gone at once.
        const std::filesystem::path probe = folder / (".probe-" + std::to_string(::getpid()));
        file = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (file >= 0)
            ::unlink(probe.c_str());
    }
    if (file < 0)
        throw std::system_error(errno, std::generic_category(), "the job folder " + folder.string() + " cannot take jobs");
    ::close(file);
}

} // namespace

PrinterSimulator::PrinterSimulator(SimulatorOptions options)
    : options_(std::move(options))
    , fleet_(std::make_unique<PrinterFleet>(options_.jobFolder, options_.keptJobBytes, options_.jobFiled))
{
}

PrinterSimulator::~PrinterSimulator()
{
    stop();
}

void PrinterSimulator::addPrinter(VirtualPrinter printer)
{
    if (controlServer_)
        throw std::logic_error("printers are added before the simulator starts");
    fleet_->add(std::move(printer));
}

// The print ports open first, so that no printer can be found before it
// takes jobs.
void PrinterSimulator::start()
{
    if (controlServer_)
        throw std::logic_error("the simulator is already running");
    if (!options_.jobFolder.empty()) {
        std::filesystem::create_directories(options_.jobFolder);
        requireFolderTakesFiles(options_.jobFolder);
    }
    auto printServer = std::make_unique<PrintServer>(*fleet_, options_.printPort, options_.loopbackSendersOnly);
    controlServer_ = std::make_unique<ControlServer>(*fleet_, options_.controlPort, options_.loopbackSendersOnly,
                                                     options_.pacedReplies, [server = printServer.get()] { server->sync(); });
    printServer_ = std::move(printServer);
}

// The control port closes first: its thread may still be moving a print port.
void PrinterSimulator::stop()
{
    controlServer_.reset();
    printServer_.reset();
}

std::uint32_t PrinterSimulator::controlDrops() const
{
    return controlServer_ ? controlServer_->drops() : 0;
}

std::vector<RecordedDatagram> PrinterSimulator::received(const std::string& printerAddress) const
{
    return fleet_->received(printerAddress);
}

std::vector<ByteString> PrinterSimulator::printJobs(const std::string& printerAddress) const
{
    return fleet_->printJobs(printerAddress);
}

std::vector<JobEnd> PrinterSimulator::jobEnds(const std::string& printerAddress) const
{
    return fleet_->jobEnds(printerAddress);
}

bool PrinterSimulator::waitForDatagrams(const std::string& printerAddress, std::size_t count,
                                        std::chrono::milliseconds timeout) const
{
    return fleet_->waitForDatagrams(printerAddress, count, timeout);
}

bool PrinterSimulator::waitForPrintJobs(const std::string& printerAddress, std::size_t count,
                                        std::chrono::milliseconds timeout) const
{
    return fleet_->waitForPrintJobs(printerAddress, count, timeout);
}

VirtualPrinter PrinterSimulator::printer(const std::string& printerAddress) const
{
    return fleet_->printer(printerAddress);
}

void PrinterSimulator::modify(const std::string& printerAddress, const std::function<void(VirtualPrinter&)>& change)
{
    fleet_->modify(printerAddress, change);
    if (printServer_)
        printServer_->sync();
}

} // namespace receiptnet::sim
