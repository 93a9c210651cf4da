// SPDX-License-Identifier: Apache-2.0
// Time to handle one accepted reply with a thousand printers already listed:
// the work the UI thread does per datagram during a large discovery.

#include "protocol/datagram_builder.h"
#include "protocol/reply_handler.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace receiptnet;
using namespace receiptnet::protocol;

namespace {

std::string printerAddress(std::size_t i)
{
    return "10.0." + std::to_string(i / 250) + "." + std::to_string(1 + i % 250);
}

ByteString replyTo(const Command& command, std::uint8_t kind, std::size_t dataLength)
{
    ByteString d = BuildQuery(command);
    d[kKindOffset] = static_cast<char>(kind);
    d.resize(kHeaderSize + dataLength, 'A');
    return d;
}

void handleReplyWithThousandPrinters(benchmark::State& state, ByteString reply)
{
    constexpr std::size_t kPrinters = 1000;
    PrinterRegistry registry;
    std::vector<std::string> senders;
    for (std::size_t i = 0; i < kPrinters; ++i) {
        senders.push_back(printerAddress(i));
        registry.FindOrAddPrinter(senders.back(), "10.0.0.254");
    }
    std::size_t next = 0;
    for (auto _ : state) {
        auto effects = handleReply(registry, asBytes(reply), senders[next], "10.0.0.254");
        benchmark::DoNotOptimize(effects);
        next = (next + 7) % kPrinters; // walk the registry rather than hit one hot record
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(handleReplyWithThousandPrinters, identity, replyTo(cmdIdentity, kind::ProbeReply, 46));
BENCHMARK_CAPTURE(handleReplyWithThousandPrinters, printer_info, replyTo(cmdPrinterInfo, kind::QueryReply, 133));
BENCHMARK_CAPTURE(handleReplyWithThousandPrinters, tcp_ip, replyTo(cmdTcpIp, kind::QueryReply, 21));
BENCHMARK_CAPTURE(handleReplyWithThousandPrinters, location, replyTo(cmdLocation, kind::QueryReply, 256));

BENCHMARK_MAIN();
