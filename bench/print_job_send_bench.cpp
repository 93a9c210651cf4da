// SPDX-License-Identifier: Apache-2.0
// Throughput of one 1 MiB print job from the sender to a simulated printer,
// connect to the printer having had every byte, over loopback: to a silent
// printer, and to one that talks back (status bytes on connect and after
// every 4 KiB it reads). Opens sockets: run it through scripts/in-netns.sh.

#include "net/print_job_sender.h"
#include "sim/printer_simulator.h"
#include "sim/private_network.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace receiptnet;
using namespace std::chrono_literals;

constexpr std::size_t kJobSize = 1 << 20;
// Each job stays in the simulator's memory; this bounds it to 64 MiB.
constexpr benchmark::IterationCount kJobs = 64;

void BM_SendOneMebibyteJob(benchmark::State& state)
{
    sim::PrinterSimulator simulator;
    sim::VirtualPrinter simulated = sim::PrinterSimulator::makePrinter(0);
    simulated.printPortHabits.talksBack = state.range(0) != 0;
    const std::string printer = simulated.address;
    simulator.addPrinter(simulated);
    simulator.start();

    ByteString job(kJobSize, '\0');
    for (std::size_t i = 0; i < job.size(); ++i)
        job[i] = char((i * 131) >> 3);

    net::PrintJobSender sender;
    QString failure;
    QObject::connect(&sender, &net::PrintJobSender::jobSent, [] { QCoreApplication::quit(); });
    QObject::connect(&sender, &net::PrintJobSender::jobFailed, [&](quint64, const QString& message) {
        failure = message;
        QCoreApplication::quit();
    });

    std::size_t jobs = 0;
    for (auto _ : state) {
        sender.submit(printer, job);
        QCoreApplication::exec();
        // Counted until the printer has read the end of the stream too.
        if (!failure.isEmpty() || !simulator.waitForPrintJobs(printer, ++jobs, 10s)) {
            state.SkipWithError(failure.isEmpty() ? "the printer never got the job" : qPrintable(failure));
            return;
        }
    }

    std::size_t received = 0;
    bool identical = true;
    for (const ByteString& kept : simulator.printJobs(printer)) {
        received += kept.size();
        identical = identical && kept == job;
    }
    const std::size_t sent = jobs * kJobSize;
    state.SetBytesProcessed(std::int64_t(sent));
    state.counters["bytes_sent"] = double(sent);
    state.counters["bytes_received"] = double(received);
    if (!identical || received != sent)
        state.SkipWithError("the printer kept other bytes than were sent");
}
BENCHMARK(BM_SendOneMebibyteJob)
    ->ArgName("talks_back")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kJobs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    receiptnet::sim::requirePrivateNetwork();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
