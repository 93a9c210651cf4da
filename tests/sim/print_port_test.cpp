// SPDX-License-Identifier: Apache-2.0
// The raw print ports over real TCP connections from 127.0.0.1.

#include "sim/file_descriptor.h"
#include "sim/ipv4_address.h"
#include "sim/job_drawer.h"
#include "sim/printer_simulator.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace receiptnet::sim {
namespace {

using namespace std::chrono_literals;

// makePrinter(0) answers at kFirst and makePrinter(1) at kSecond.
const std::string kFirst = "127.0.0.2";
const std::string kSecond = "127.0.0.3";
constexpr std::uint16_t kPrintPort = 9100;
// Only bounds a wait for something that should come at once; never a measure.
constexpr auto kPatience = 5s;

// mkdtemp replaces the XXXXXX in place and creates a new directory under that name, so each test
// gets its own job folder.
std::filesystem::path makeJobFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "receiptnet-sim-jobs-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

// Connect errors are thrown as std::system_error carrying errno, which
// RefusingPrinterIsNotListening checks for ECONNREFUSED.
FileDescriptor connectTo(const std::string& address)
{
    const sockaddr_in printPort = socketAddress(address, kPrintPort);
    FileDescriptor socket(orThrow(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0), "socket"));
    orThrow(::connect(socket.get(), reinterpret_cast<const sockaddr*>(&printPort), sizeof printPort),
            "connect " + address);
    return socket;
}

void writeAll(const FileDescriptor& socket, const ByteString& bytes)
{
    // send may write only part of the bytes, so the loop goes on from where the last call stopped;
    // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
    for (std::size_t done = 0; done < bytes.size();)
        done += static_cast<std::size_t>(orThrow(
            static_cast<int>(::send(socket.get(), bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)), "send"));
}

// Closing only the sending side gives the printer end of stream, which ends the job, while the
// socket stays open.
void finishJob(FileDescriptor& socket)
{
    ::shutdown(socket.get(), SHUT_WR);
}

ByteString fileContent(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as empty.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

double processCpuSeconds()
{
    // User plus system CPU time of the whole process, all threads included, in seconds.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Every byte value, zero included, and enough of them to take many reads.
ByteString binaryJob(std::size_t size, int seed)
{
    ByteString job(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        job[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed)) & 0xFF);
    return job;
}

class PrintPortTest : public ::testing::Test {
protected:
    // jobFolder is declared before simulator, so it is created first and the simulator is built
    // with it.
    PrintPortTest()
        : jobFolder(makeJobFolder())
        , simulator(SimulatorOptions{.jobFolder = jobFolder})
    {
        simulator.addPrinter(PrinterSimulator::makePrinter(0));
        simulator.addPrinter(PrinterSimulator::makePrinter(1));
        simulator.start();
    }
    ~PrintPortTest() override { std::filesystem::remove_all(jobFolder); }

    std::filesystem::path jobFolder;
    PrinterSimulator simulator;
};

TEST_F(PrintPortTest, ConcurrentConnectionsEachKeepTheirExactBytes)
{
    // A 3 MiB job and a short one holding a zero byte, written in interleaved pieces over two
    // connections to the same printer.
    const ByteString longJob = binaryJob(3 << 20, 1);
    const ByteString shortJob = ByteString("\x1B@text\0with zero\n", 18) + binaryJob(300, 2);
    FileDescriptor longConnection = connectTo(kFirst);
    FileDescriptor shortConnection = connectTo(kFirst);
    writeAll(longConnection, longJob.substr(0, 1000));
    writeAll(shortConnection, shortJob.substr(0, 10));
    writeAll(longConnection, longJob.substr(1000));
    writeAll(shortConnection, shortJob.substr(10));

    // The short job is finished first, so it must be job 1 even though the long one started first.
    finishJob(shortConnection);
    ASSERT_TRUE(simulator.waitForPrintJobs(kFirst, 1, kPatience));
    finishJob(longConnection);
    ASSERT_TRUE(simulator.waitForPrintJobs(kFirst, 2, kPatience));

    // Jobs are numbered and kept in the order they end, not the order they start, in files named
    // address-NNNN.bin.
    EXPECT_EQ(simulator.printJobs(kFirst), (std::vector{shortJob, longJob}));
    EXPECT_EQ(fileContent(jobFolder / "127.0.0.2-0001.bin"), shortJob);
    EXPECT_EQ(fileContent(jobFolder / "127.0.0.2-0002.bin"), longJob);
    // Neither job leaks to the other printer.
    EXPECT_TRUE(simulator.printJobs(kSecond).empty());
}

// Long-running simulators keep jobs on disk only: memory holds the part
// the observers asked for.
TEST(PrintPortMemoryTest, JobBeyondTheKeptBytesGoesWholeToItsFileOnly)
{
    const std::filesystem::path folder = makeJobFolder();
    {
        // keptJobBytes 10 keeps only the first 10 bytes of each job in memory.
        PrinterSimulator simulator(SimulatorOptions{.jobFolder = folder, .keptJobBytes = 10});
        simulator.addPrinter(PrinterSimulator::makePrinter(0));
        simulator.start();
        const ByteString job = binaryJob(1 << 20, 3);
        FileDescriptor connection = connectTo(kFirst);
        writeAll(connection, job);
        finishJob(connection);
        ASSERT_TRUE(simulator.waitForPrintJobs(kFirst, 1, kPatience));
        EXPECT_EQ(simulator.printJobs(kFirst), std::vector<ByteString>{job.substr(0, 10)});
        // Compared with == so that a failure does not print two megabyte strings.
        EXPECT_TRUE(fileContent(folder / "127.0.0.2-0001.bin") == job);
    }
    std::filesystem::remove_all(folder);
}

// Jobs are drawn by a JobDrawer, apart from the print ports: a job slow to
// draw holds up no other printer's. The first printer's drawing here waits
// until the second printer has filed its job, which it could never see if
// the drawing held up the print ports; ordering alone is asserted.
TEST(PrintPortDrawingTest, AJobSlowToDrawHoldsUpNoOtherPrintersJob)
{
    const std::filesystem::path folder = makeJobFolder();
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool secondFiled = false;
        std::vector<std::string> drawn;
        bool firstSawSecondFiled = false;
        // The first printer's job waits, up to kPatience, for the second printer's job to be filed
        // before it counts as drawn.
        JobDrawer drawer([&](const std::filesystem::path& jobFile) {
            std::unique_lock lock(mutex);
            if (jobFile.filename().string().starts_with(kFirst))
                firstSawSecondFiled = changed.wait_for(lock, kPatience, [&] { return secondFiled; });
            drawn.push_back(jobFile.filename().string());
            changed.notify_all();
        });
        PrinterSimulator simulator(SimulatorOptions{
            .jobFolder = folder, .jobFiled = [&](const std::filesystem::path& jobFile, JobEnd) {
                if (jobFile.filename().string().starts_with(kSecond)) {
                    std::lock_guard lock(mutex);
                    secondFiled = true;
                    changed.notify_all();
                }
                drawer.add(jobFile);
            }});
        simulator.addPrinter(PrinterSimulator::makePrinter(0));
        simulator.addPrinter(PrinterSimulator::makePrinter(1));
        simulator.start();

        FileDescriptor slow = connectTo(kFirst);
        writeAll(slow, binaryJob(1 << 20, 4));
        finishJob(slow);
        ASSERT_TRUE(simulator.waitForPrintJobs(kFirst, 1, kPatience));
        FileDescriptor small = connectTo(kSecond);
        writeAll(small, "\x1B@small\n");
        finishJob(small);
        ASSERT_TRUE(simulator.waitForPrintJobs(kSecond, 1, kPatience));

        std::unique_lock lock(mutex);
        // Twice the patience, since the first drawing alone may wait kPatience.
        ASSERT_TRUE(changed.wait_for(lock, 2 * kPatience, [&] { return drawn.size() == 2; }));
        EXPECT_TRUE(firstSawSecondFiled);
        // Sorted, because drawing order is not fixed; only the set of drawn files is compared
        // here.
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, (std::vector<std::string>{"127.0.0.2-0001.bin", "127.0.0.3-0001.bin"}));
        // The mutex is released before stop, since the filing and drawing callbacks take it.
        lock.unlock();
        simulator.stop();
    }
    std::filesystem::remove_all(folder);
}

// Clients may file jobs faster than they are drawn: past the bound on jobs
// waiting, a job is left undrawn rather than held.
TEST(PrintPortDrawingTest, JobsBeyondTheWaitingBoundAreNotDrawn)
{
    // Shared with the drawer's thread and declared outside its scope, so the callback's references
    // outlive the drawer.
    std::mutex mutex;
    std::condition_variable changed;
    bool drawing = false;
    bool released = false;
    std::size_t drawn = 0;
    {
        JobDrawer drawer([&](const std::filesystem::path&) {
            std::unique_lock lock(mutex);
            drawing = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
            ++drawn;
            changed.notify_all();
        });
        // The first job holds the drawer inside its callback until released is set.
        drawer.add("first.bin");
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, kPatience, [&] { return drawing; }));
        }
        // While the first job is being drawn, kMostWaiting + 1 jobs are added: one more than may
        // wait.
        for (std::size_t i = 0; i <= JobDrawer::kMostWaiting; ++i)
            drawer.add("job-" + std::to_string(i) + ".bin");
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        std::unique_lock lock(mutex);
        // The first job plus kMostWaiting waiting jobs are drawn.
        ASSERT_TRUE(changed.wait_for(lock, kPatience, [&] { return drawn == JobDrawer::kMostWaiting + 1; }));
    }
    // Checked after the drawer is destroyed, so the job past the bound stayed undrawn even at
    // shutdown.
    EXPECT_EQ(drawn, JobDrawer::kMostWaiting + 1) << "the job past the bound was drawn";
}

// A job folder that cannot take files (another user's, a read-only file
// system: /proc/self refuses new files even to root) stops the printers
// before any port opens, rather than losing every job sent to them.
TEST(PrintPortStorageTest, AJobFolderThatCannotTakeFilesStopsTheStart)
{
    PrinterSimulator simulator(SimulatorOptions{.jobFolder = "/proc/self"});
    simulator.addPrinter(PrinterSimulator::makePrinter(0));
    try {
        simulator.start();
        ADD_FAILURE() << "started";
    } catch (const std::system_error& refused) {
        // The error names the folder that was refused.
        EXPECT_NE(std::string(refused.what()).find("/proc/self cannot take jobs"), std::string::npos) << refused.what();
    }
    // After the failed start, nothing may be listening on the print port.
    const sockaddr_in printPort = socketAddress(kFirst, kPrintPort);
    FileDescriptor socket(orThrow(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0), "socket"));
    EXPECT_NE(::connect(socket.get(), reinterpret_cast<const sockaddr*>(&printPort), sizeof printPort), 0)
        << "a print port opened";
}

// A printer that cannot accept for want of descriptors leaves the
// connection waiting and rests instead of spinning on its listener.
TEST(PrintPortDescriptorTest, OutOfDescriptorsNeitherSpinsNorLosesTheJob)
{
    PrinterSimulator simulator;
    simulator.addPrinter(PrinterSimulator::makePrinter(0));
    simulator.start();
    // The socket is made before the limit is lowered, so it holds the highest descriptor this test
    // needs.
    FileDescriptor connection(orThrow(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0), "socket"));
    rlimit limit{};
    orThrow(::getrlimit(RLIMIT_NOFILE, &limit), "getrlimit");
    const rlimit raised = limit;
    // Descriptors are shared by the whole process: with the socket on descriptor 7 the limit
    // becomes 8, and the simulator's accept has none left to take.
    limit.rlim_cur = rlim_t(connection.get()) + 1; // no descriptor left above this one
    orThrow(::setrlimit(RLIMIT_NOFILE, &limit), "setrlimit");
    const sockaddr_in printPort = socketAddress(kFirst, kPrintPort);
    // The kernel completes the connection into the listen queue even though the printer cannot
    // accept it yet.
    const int connected = ::connect(connection.get(), reinterpret_cast<const sockaddr*>(&printPort), sizeof printPort);
    const double cpuBefore = processCpuSeconds();
    // Over 500 ms, a thread retrying accept in a loop would use far more than 0.05 s of CPU.
    std::this_thread::sleep_for(500ms);
    const double cpuSpent = processCpuSeconds() - cpuBefore;
    // The limit is restored before any assertion can end the test, so a failure never leaves the
    // process without descriptors.
    orThrow(::setrlimit(RLIMIT_NOFILE, &raised), "setrlimit");
    ASSERT_EQ(connected, 0);
    EXPECT_LT(cpuSpent, 0.05) << "a thread spun while no descriptor was left";

    // Once descriptors are free again, the waiting connection is accepted and its job arrives
    // whole.
    writeAll(connection, "waited");
    finishJob(connection);
    ASSERT_TRUE(simulator.waitForPrintJobs(kFirst, 1, kPatience));
    EXPECT_EQ(simulator.printJobs(kFirst), std::vector<ByteString>{"waited"});
}

TEST_F(PrintPortTest, RefusingPrinterIsNotListening)
{
    // modify changes a running printer; Refuse closes its listener, so connecting fails with
    // ECONNREFUSED.
    simulator.modify(kFirst, [](VirtualPrinter& p) { p.printPort = PrintPort::Refuse; });
    try {
        connectTo(kFirst);
        ADD_FAILURE() << "the connection was accepted";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), ECONNREFUSED);
    }

    // Back to Listen, the port opens again and takes a job.
    simulator.modify(kFirst, [](VirtualPrinter& p) { p.printPort = PrintPort::Listen; });
    FileDescriptor connection = connectTo(kFirst);
    writeAll(connection, "back");
    finishJob(connection);
    ASSERT_TRUE(simulator.waitForPrintJobs(kFirst, 1, kPatience));
    EXPECT_EQ(simulator.printJobs(kFirst), std::vector<ByteString>{"back"});
}

// The stalled job is complete and closed before the witness job starts: a
// printer that read it would have kept it before the witness's.
TEST_F(PrintPortTest, StalledPrinterAcceptsButReadsNothingUntilItListensAgain)
{
    // Stall accepts connections but reads nothing from them.
    simulator.modify(kFirst, [](VirtualPrinter& p) { p.printPort = PrintPort::Stall; });
    FileDescriptor stalled = connectTo(kFirst);
    writeAll(stalled, "stuck job");
    finishJob(stalled);

    // The second printer's job shows that the simulator kept working while the first printer held
    // its job.
    FileDescriptor witness = connectTo(kSecond);
    writeAll(witness, "witness");
    finishJob(witness);
    ASSERT_TRUE(simulator.waitForPrintJobs(kSecond, 1, kPatience));
    EXPECT_TRUE(simulator.printJobs(kFirst).empty());

    // Listening again makes the printer read the connection that was held, and the job is kept.
    simulator.modify(kFirst, [](VirtualPrinter& p) { p.printPort = PrintPort::Listen; });
    ASSERT_TRUE(simulator.waitForPrintJobs(kFirst, 1, kPatience));
    EXPECT_EQ(simulator.printJobs(kFirst), std::vector<ByteString>{"stuck job"});
}

} // namespace
} // namespace receiptnet::sim
