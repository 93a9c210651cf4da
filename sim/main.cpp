// receiptnet-sim: a handful of simulated TM network printers on loopback
// addresses, for trying the tool without real printers. Run it inside a
// private network namespace (scripts/in-netns.sh) together with the client.

#include "protocol/field_codec.h"
#include "sim/printer_simulator.h"

#include <csignal>
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using receiptnet::sim::PrinterSimulator;
using receiptnet::sim::SimulatorOptions;

constexpr std::string_view kUsage = R"(usage: receiptnet-sim [OPTION]...
Simulates EPSON TM network receipt printers on loopback addresses 127.0.0.2,
127.0.0.3, ... They answer the UDP control protocol and take raw print jobs
until SIGINT or SIGTERM. Only senders on 127.0.0.0/8 are heard.

  --printers N        number of printers (default 2)
  --jobs DIR          also write every print job to DIR/<address>-<nnnn>.bin
  --control-port P    UDP control port (default 3289)
  --print-port P      TCP raw print port (default 9100)
  --model NAME        model name every printer reports (default TM-T88V)
  --help              show this help
)";

const std::set<std::string_view> kValueOptions{"--printers", "--jobs", "--control-port", "--print-port", "--model"};

struct Arguments {
    SimulatorOptions options;
    std::size_t printers = 2;
    std::optional<std::string> model;
};

template <typename Number>
Number parseNumber(std::string_view text, std::string_view option)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        throw std::invalid_argument(std::string(option) + " expects a whole number in range, not \"" + std::string(text) + "\"");
    return value;
}

// Returns nullopt when --help was asked for.
std::optional<Arguments> parseArguments(int argc, char** argv)
{
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help")
            return std::nullopt;
        if (!kValueOptions.contains(option))
            throw std::invalid_argument("unknown option: " + std::string(option));
        if (i + 1 >= argc)
            throw std::invalid_argument(std::string(option) + " needs a value");
        const std::string_view value = argv[++i];
        if (option == "--printers")
            arguments.printers = parseNumber<std::size_t>(value, option);
        else if (option == "--jobs")
            arguments.options.jobFolder = std::string(value);
        else if (option == "--control-port")
            arguments.options.controlPort = parseNumber<std::uint16_t>(value, option);
        else if (option == "--print-port")
            arguments.options.printPort = parseNumber<std::uint16_t>(value, option);
        else
            arguments.model = std::string(value);
    }
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const auto arguments = parseArguments(argc, argv);
        if (!arguments) {
            std::fputs(kUsage.data(), stdout);
            return 0;
        }
        // Blocked before the simulator's threads exist, so that they inherit
        // the mask and only sigwait below ever takes these signals.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        PrinterSimulator simulator(arguments->options);
        std::vector<receiptnet::sim::VirtualPrinter> printers;
        for (std::size_t index = 0; index < arguments->printers; ++index) {
            printers.push_back(PrinterSimulator::makePrinter(index));
            if (arguments->model)
                printers.back().modelName = *arguments->model;
            simulator.addPrinter(printers.back());
        }
        simulator.start();
        for (const auto& printer : printers) {
            std::printf("%s  %s  %s\n", printer.address.c_str(), printer.modelName.c_str(),
                        receiptnet::protocol::macToHex(printer.mac).c_str());
        }
        std::fflush(stdout);

        int signal = 0;
        sigwait(&stopSignals, &signal);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "receiptnet-sim: %s (see --help)\n", error.what());
        return 2;
    }
}
