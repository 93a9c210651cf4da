// SPDX-License-Identifier: Apache-2.0
// Floods and what they cost, each in a process of its own so that its peak
// memory is its own:
//   endpoint   one-byte datagrams while the handler is blocked: the memory
//              held by what waits for the handler, against its cap;
//   stall      valid identity replies faster than they are handled: the
//              event loop's longest stall, seen by a 1 ms timer;
//   simulator  a thousand simulated printers under large broadcasts: the
//              simulator's peak memory.
// Opens sockets: run inside a private network namespace:
//   scripts/in-netns.sh build/release/bench/flood_bench [endpoint|stall|simulator]

#include "net/control_channel.h"
#include "net/udp_endpoint.h"
#include "protocol/datagram_format.h"
#include "sim/ipv4_address.h"
#include "sim/printer_simulator.h"
#include "sim/private_network.h"
#include "text/ipv4_text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

using namespace receiptnet;
using namespace std::chrono_literals;

namespace {

// The peak resident size of this process so far, in KiB.
long peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

int udpSocket(const char* address)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const sockaddr_in local = sim::socketAddress(address, 0);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    return fd;
}

void sendTo(int fd, const std::string& bytes, std::string_view address, std::uint16_t port)
{
    const sockaddr_in to = sim::socketAddress(address, port);
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void endpointFlood()
{
    constexpr std::size_t kDatagrams = 1'000'000;
    net::UdpEndpoint endpoint;
    std::size_t delivered = 0;
    endpoint.setHandler([&](const net::IncomingDatagram&) { ++delivered; });
    endpoint.setBindAddress("127.0.0.1");
    endpoint.send("open", "127.0.0.3", 9);
    const int peer = udpSocket("127.0.0.3");
    const std::size_t heapBefore = mallinfo2().uordblks;
    const long residentBefore = peakResidentKiB();
    std::size_t heapPeak = 0;
    // This thread is the UI thread and never returns to the event loop
    // meanwhile: the handler is blocked for the whole flood.
    for (std::size_t i = 0; i < kDatagrams; ++i) {
        sendTo(peer, "x", "127.0.0.1", endpoint.port());
        if (i % 1000 == 999) {
            std::this_thread::sleep_for(200us);
            heapPeak = std::max(heapPeak, mallinfo2().uordblks - heapBefore);
        }
    }
    std::this_thread::sleep_for(300ms);
    heapPeak = std::max(heapPeak, mallinfo2().uordblks - heapBefore);
    const long residentGrowth = peakResidentKiB() - residentBefore;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::printf("endpoint: %zu one-byte datagrams sent with the handler blocked; cap %zu KiB\n", kDatagrams,
                net::UdpEndpoint::kMaxQueuedBytes >> 10);
    std::printf("endpoint: heap held at most %zu KiB, peak resident grew %ld KiB; %zu delivered afterwards\n",
                heapPeak >> 10, residentGrowth, delivered);
    ::close(peer);
}

void stallUnderFlood()
{
    constexpr auto kRun = 3s;
    sim::PrinterSimulator simulator;
    sim::VirtualPrinter printer = sim::PrinterSimulator::makePrinter(0);
    printer.probeAnswerCopies = 5'000'000; // far longer than the run
    printer.printPort = sim::PrintPort::Refuse;
    simulator.addPrinter(printer);
    simulator.start();

    PrinterRegistry registry;
    net::ControlChannel channel(registry);
    std::size_t handled = 0;
    QObject::connect(&channel, &net::ControlChannel::printerChanged, [&] { ++handled; });
    QElapsedTimer clock;
    qint64 lastTick = 0, longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    channel.search("127.0.0.1");
    clock.start();
    tick.start(1);
    QTimer::singleShot(kRun, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    std::printf("stall: %lld ms of valid identity replies, %zu handled; longest gap between 1 ms ticks %.1f ms\n",
                static_cast<long long>(clock.elapsed()), handled, double(longest) / 1e6);
    channel.endpoint().close();
    simulator.stop();
}

void simulatorUnderBroadcasts()
{
    constexpr std::size_t kPrinters = 1000;
    constexpr std::size_t kBroadcasts = 200;
    constexpr std::size_t kLargest = 65507;
    sim::PrinterSimulator simulator;
    for (std::size_t i = 0; i < kPrinters; ++i) {
        sim::VirtualPrinter printer = sim::PrinterSimulator::makePrinter(i);
        printer.printPort = sim::PrintPort::Refuse; // idle print ports prove nothing here
        simulator.addPrinter(printer);
    }
    simulator.start();
    const long before = peakResidentKiB();
    const int sender = udpSocket("127.0.0.1");
    const std::string broadcast(kLargest, 'B');
    std::size_t heard = 0;
    for (std::size_t i = 0; i < kBroadcasts; ++i) {
        sendTo(sender, broadcast, ipv4::kBroadcast, protocol::kControlPort);
        // One at a time, so that none is lost to a full socket buffer.
        if (simulator.waitForDatagrams(sim::PrinterSimulator::makePrinter(kPrinters - 1).address, i + 1, 2s))
            ++heard;
    }
    std::printf("simulator: %zu printers, %zu broadcasts of %zu bytes heard by all: peak resident %ld MiB before, "
                "%ld MiB after\n",
                kPrinters, heard, kLargest, before >> 10, peakResidentKiB() >> 10);
    ::close(sender);
}

struct Scenario {
    const char* name;
    void (*run)();
};

constexpr Scenario kScenarios[] = {
    {"endpoint", endpointFlood},
    {"stall", stallUnderFlood},
    {"simulator", simulatorUnderBroadcasts},
};

} // namespace

int main(int argc, char** argv)
{
    sim::requirePrivateNetwork();
    for (const Scenario& scenario : kScenarios) {
        if (argc > 1 && std::strcmp(argv[1], scenario.name) != 0)
            continue;
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            QCoreApplication app(argc, argv);
            scenario.run();
            std::fflush(stdout);
            std::_Exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    return 0;
}
