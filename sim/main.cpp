// SPDX-License-Identifier: Apache-2.0
// receiptnet-sim: a handful of simulated TM network printers on loopback
// addresses, for trying the tool without real printers. Run it inside a
// private network namespace (scripts/in-netns.sh) together with the client.

#include "program/program_arguments.h"
#include "protocol/field_codec.h"
#include "render/printer_models.h"
#include "render/receipt_png.h"
#include "sim/datagram_loss.h"
#include "sim/job_drawer.h"
#include "sim/condition_file.h"
#include "sim/open_file_limit.h"
#include "sim/printer_simulator.h"
#include "sim/settings_watch.h"


#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace {

using receiptnet::sim::PrinterSimulator;
constexpr std::chrono::milliseconds kSettingsLook{200};
// The reply status of a printer started --refusing: any non-zero one refuses.
constexpr std::uint16_t kRefusingStatus = 0x0100;
using receiptnet::sim::SimulatorOptions;

constexpr std::string_view kUsage = R"(usage: receiptnet-sim [OPTION]...
Simulates EPSON TM network receipt printers on loopback addresses 127.0.0.2,
127.0.0.3, ... They answer the UDP control protocol and take raw print jobs
until SIGINT or SIGTERM. Only senders on 127.0.0.0/8 are heard.

  --printers N        number of printers (default 2)
  --jobs DIR          write every print job to DIR/<address>-<nnnn>.bin and
                      the receipt it prints beside it, <address>-<nnnn>.png
                      (DIR is made if missing; jobs are not kept in memory);
                      a job whose connection the client reset is named on
                      standard output
  --control-port P    UDP control port (default 3289)
  --print-port P      TCP raw print port (default 9100)
  --model NAME        the printers' model: one of the preview's models below
                      draws the jobs on its paper and is reported by its
                      product name; any other NAME is reported as it is and
                      drawn as the default, tm-t88 (reported as TM-T88V)
  --probe-answers N   answer each probe N times (default 1): a flood of valid
                      replies, as from a network full of printers
  --ignore-broadcasts hear only datagrams sent to a printer's own address, as
                      printers behind a router do
  --loss PERCENT      lose this share of what each printer receives and, apart,
                      of what it sends (the same ones in every run)
  --seed N            which datagrams --loss loses (default 0): runs with the
                      same seed lose the same ones, other seeds others
  --unpaced           answer as fast as possible, without resting between replies
  --duplicate-answers send every reply twice, as a network that repeats frames
  --refusing          refuse every datagram: each reply carries a non-zero
                      status, and sets change nothing
  --apply-delay MS    after acknowledging the end of a configuration that gave
                      a printer a new address, hear nothing for MS milliseconds
                      before answering there (default 2000, 0 moves at once)
Print port habits of real printers (they combine):
  --talk-back         send 4 status bytes on connect and after every 4 KiB read
  --read-rate N       read at most N bytes a second
  --close-after N     close a connection after reading N bytes of it
  --reset-after N     reset a connection after reading N bytes of it
  --reset-at-end      read every job to its end, then reset the connection
                      instead of closing it
State every printer starts in, told by its real-time status answers:
  --paper STATE       ok, near-end or out (default ok)
  --cover-open        the cover is open
  --offline           off line
  --state-file FILE   looked at five times a second: each line "ADDRESS WORD..."
                      puts the printer started at ADDRESS in that state, with
                      the words paper=ok|near-end|out cover-open offline
                      feeding drawer-high cutter-error unrecoverable-error
                      recoverable-error waiting-recovery status-silent (takes
                      jobs, answers no status request) silent-after=N (its
                      control port answers N more datagrams of a
                      configuration, then none)
                      (or ready); printers
                      not listed go back to the state they started in
  --help              show this help
  --version           show the version
Models drawn (--model):
@MODELS@Whenever a configuration changes a printer's settings, the simulator prints
them on a line of their own, and also appends that line to DIR/settings.log
when --jobs DIR is given. A printer put in another state by the state file
is told the same way: "ADDRESS state: WORDS".
)";

// The help, with the preview's models listed where it names them.
std::string usage()
{
    std::string models;
    for (const auto& model : receiptnet::render::printerModels())
        models += "  " + std::string(model.name) + std::string(std::max<std::size_t>(12 - model.name.size(), 1), ' ') +
                  receiptnet::render::modelSummary(model) + "\n";
    std::string text(kUsage);
    const std::string_view marker = "@MODELS@";
    text.replace(text.find(marker), marker.size(), models);
    return text;
}

const std::set<std::string_view> kValueOptions{"--printers", "--jobs", "--control-port", "--print-port", "--model",
                                                "--probe-answers", "--read-rate", "--close-after",
                                                "--reset-after", "--loss", "--seed", "--paper", "--state-file",
                                                "--apply-delay"};

constexpr std::string_view kUsageLine = "Usage: receiptnet-sim [OPTION]...";

// Arguments refused (exit code 2), told apart from the simulator failing to
// start on this machine (exit code 1).
struct UsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

struct Arguments {
    SimulatorOptions options;
    std::size_t printers = 2;
    std::optional<std::string> model;
    std::size_t probeAnswers = 1;
    bool duplicateAnswers = false;
    bool refusing = false;
    std::chrono::milliseconds applyDelay = receiptnet::sim::VirtualPrinter{}.applyDelay;
    bool ignoreBroadcasts = false;
    unsigned lossPercent = 0;
    std::uint64_t lossSeed = 0;
    receiptnet::sim::PrintPortHabits habits;
    receiptnet::sim::PrinterCondition condition;
    std::optional<std::filesystem::path> stateFile;
};

template <typename Number>
Number parseNumber(std::string_view text, std::string_view option)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        throw UsageError(std::string(option) + " is out of range: " + std::string(text));
    if (error != std::errc{} || end != text.data() + text.size())
        throw UsageError(std::string(option) + " expects a whole number, not \"" + std::string(text) + "\"");
    return value;
}

// SIGINT and SIGTERM end the simulator at any moment, also while it builds a
// large fleet: a thread of its own takes them and asks the main thread to
// stop, which looks between printers; should the main thread not get there
// in time (stuck in a system call), the process ends without it.
class StopSignals {
public:
    static constexpr auto kGrace = std::chrono::seconds(5);

    // Blocked before any other thread exists, so that every thread inherits
    // the mask and only the waiter below ever takes these signals.
    StopSignals()
    {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        // The set is the thread's own copy: a simulator that ends at once
        // (its address taken) destroys this object while the thread may
        // only now be calling sigwait.
        waiter_ = std::thread([this, watched = signals_] {
            int signal = 0;
            sigwait(&watched, &signal);
            std::unique_lock lock(mutex_);
            requested_ = true;
            changed_.notify_all();
            if (!changed_.wait_for(lock, kGrace, [this] { return done_; }))
                std::_Exit(0);
        });
    }
    // The waiter only ever leaves after a signal; the process may end without it.
    ~StopSignals() { waiter_.detach(); }

    bool requested() const
    {
        std::lock_guard lock(mutex_);
        return requested_;
    }
    // True once a stop has been asked for; waits at most timeout for one.
    bool waitForRequest(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [this] { return requested_; });
    }
    // The simulator has stopped; the waiter may let the process end.
    void stopped()
    {
        std::lock_guard lock(mutex_);
        done_ = true;
        changed_.notify_all();
    }

private:
    sigset_t signals_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool requested_ = false;
    bool done_ = false;
    std::thread waiter_;
};

// Puts every printer in the state the file gives it, or back in the one it
// started in when the file does not list it, and tells each change.
void applyStates(receiptnet::sim::ConditionFile& file, const std::vector<receiptnet::sim::VirtualPrinter>& printers,
                 const receiptnet::sim::PrinterCondition& startCondition, PrinterSimulator& simulator)
{
    const auto list = file.readIfChanged();
    if (!list)
        return;
    for (const std::string& refused : list->refusedLines)
        std::fprintf(stderr, "receiptnet-sim: state file %s\n", refused.c_str());
    for (const auto& printer : printers) {
        const auto listed = list->byAddress.find(printer.address);
        const auto wanted = listed == list->byAddress.end() ? startCondition : listed->second;
        if (simulator.printer(printer.address).condition == wanted)
            continue;
        simulator.modify(printer.address, [&](receiptnet::sim::VirtualPrinter& p) { p.condition = wanted; });
        std::printf("%s state: %s\n", printer.address.c_str(), receiptnet::sim::conditionWords(wanted).c_str());
    }
}

// Returns the exit code instead when --help or --version was asked for.
std::variant<Arguments, int> parseArguments(int argc, char** argv)
{
    Arguments arguments;
    // Jobs go to files only: the simulator may run for days.
    arguments.options.keptJobBytes = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help") {
            std::fputs(usage().c_str(), stdout);
            return 0;
        }
        if (option == "--version") {
            std::printf("%s\n", receiptnet::program::versionLine("receiptnet-sim").c_str());
            return 0;
        }
        if (option == "--talk-back") {
            arguments.habits.talksBack = true;
            continue;
        }
        if (option == "--reset-at-end") {
            arguments.habits.resetsAtEnd = true;
            continue;
        }
        if (option == "--ignore-broadcasts") {
            arguments.ignoreBroadcasts = true;
            continue;
        }
        if (option == "--duplicate-answers") {
            arguments.duplicateAnswers = true;
            continue;
        }
        if (option == "--refusing") {
            arguments.refusing = true;
            continue;
        }
        if (option == "--cover-open" || option == "--offline") {
            (option == "--offline" ? arguments.condition.offline : arguments.condition.coverOpen) = true;
            continue;
        }
        if (option == "--unpaced") {
            arguments.options.pacedReplies = false;
            continue;
        }
        if (!kValueOptions.contains(option))
            throw UsageError("unknown option: " + std::string(option));
        if (i + 1 >= argc)
            throw UsageError(std::string(option) + " needs a value");
        const std::string_view value = argv[++i];
        if (option == "--printers") {
            arguments.printers = parseNumber<std::size_t>(value, option);
            if (arguments.printers == 0)
                throw UsageError("--printers needs at least 1");
        }
        else if (option == "--jobs")
            arguments.options.jobFolder = std::string(value);
        else if (option == "--control-port")
            arguments.options.controlPort = parseNumber<std::uint16_t>(value, option);
        else if (option == "--print-port")
            arguments.options.printPort = parseNumber<std::uint16_t>(value, option);
        else if (option == "--probe-answers")
            arguments.probeAnswers = parseNumber<std::size_t>(value, option);
        else if (option == "--read-rate")
            arguments.habits.bytesPerSecond = parseNumber<std::size_t>(value, option);
        else if (option == "--close-after")
            arguments.habits.closeAfter = parseNumber<std::size_t>(value, option);
        else if (option == "--reset-after")
            arguments.habits.resetAfter = parseNumber<std::size_t>(value, option);
        else if (option == "--seed")
            arguments.lossSeed = parseNumber<std::uint64_t>(value, option);
        else if (option == "--paper") {
            if (value.find_first_of(" \t") != std::string_view::npos)
                throw UsageError("--paper is ok, near-end or out");
            try {
                arguments.condition.paper = receiptnet::sim::parseCondition("paper=" + std::string(value)).paper;
            } catch (const std::invalid_argument&) {
                throw UsageError("--paper is ok, near-end or out");
            }
        }
        else if (option == "--state-file")
            arguments.stateFile = std::string(value);
        else if (option == "--apply-delay")
            arguments.applyDelay = std::chrono::milliseconds(parseNumber<std::uint32_t>(value, option));
        else if (option == "--loss") {
            arguments.lossPercent = parseNumber<unsigned>(value, option);
            if (arguments.lossPercent > 100)
                throw UsageError("--loss is a percentage, 0 to 100");
        }
        else
            arguments.model = std::string(value);
    }
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const auto parsed = parseArguments(argc, argv);
        if (const int* exitCode = std::get_if<int>(&parsed))
            return *exitCode;
        const Arguments* arguments = &std::get<Arguments>(parsed);
        // Refused before the signal thread is born: a process that ends while
        // a thread of its is still starting can hang in the sanitizers' exit.
        const std::size_t capacity = receiptnet::sim::printerCapacity();
        if (arguments->printers > capacity)
            throw UsageError("--printers " + std::to_string(arguments->printers) + " needs more sockets than "
                                        + "this process may open; at most " + std::to_string(capacity));
        StopSignals stopSignals;
        const auto& jobFolder = arguments->options.jobFolder;
        if (!jobFolder.empty() && std::filesystem::create_directories(jobFolder))
            std::fprintf(stderr, "receiptnet-sim: made the job folder %s\n", jobFolder.c_str());

        const receiptnet::render::PrinterModel* drawnAs =
            arguments->model ? receiptnet::render::findPrinterModel(*arguments->model) : nullptr;
        const auto& model = drawnAs ? *drawnAs : receiptnet::render::defaultPrinterModel();
        // Drawn apart from the print ports, which only file the jobs: a job
        // slow to draw holds up no other printer's.
        receiptnet::sim::JobDrawer drawer([&model](const std::filesystem::path& jobFile) {
            receiptnet::render::drawJobBeside(jobFile, "receiptnet-sim", model);
        });
        SimulatorOptions options = arguments->options;
        if (!jobFolder.empty()) {
            options.jobFiled = [&drawer](const std::filesystem::path& jobFile, receiptnet::sim::JobEnd end) {
                // A printer prints what it got, but only the client's reset
                // tells that the job was cut: worth a line of its own.
                if (end == receiptnet::sim::JobEnd::Reset) {
                    std::printf("%s: the client reset the connection, the job is incomplete\n",
                                jobFile.filename().c_str());
                    std::fflush(stdout);
                }
                drawer.add(jobFile);
            };
        }
        PrinterSimulator simulator(options);
        std::vector<receiptnet::sim::VirtualPrinter> printers;
        for (std::size_t index = 0; index < arguments->printers; ++index) {
            if (stopSignals.requested())
                return 0;
            printers.push_back(PrinterSimulator::makePrinter(index));
            if (arguments->model)
                printers.back().modelName = drawnAs ? std::string(drawnAs->productName) : *arguments->model;
            printers.back().probeAnswerCopies = arguments->probeAnswers;
            printers.back().duplicatesAnswers = arguments->duplicateAnswers;
            if (arguments->refusing)
                printers.back().status = kRefusingStatus;
            printers.back().applyDelay = arguments->applyDelay;
            printers.back().ignoresBroadcast = arguments->ignoreBroadcasts;
            printers.back().lossShare = arguments->lossPercent / 100.0;
            printers.back().lossSeed = receiptnet::sim::printerLossSeed(arguments->lossSeed, index);
            printers.back().printPortHabits = arguments->habits;
            printers.back().condition = arguments->condition;
            simulator.addPrinter(printers.back());
        }
        simulator.start();
        for (const auto& printer : printers) {
            std::printf("%s  %s  %s\n", printer.address.c_str(), printer.modelName.c_str(),
                        receiptnet::protocol::macToHex(printer.mac).c_str());
        }
        std::fflush(stdout);

        // A configuration's outcome, as the printer now holds it: looked at a
        // few times a second, each look a copy of every printer's settings
        // (some 3 % of a core for 15000 printers).
        receiptnet::sim::SettingsWatch watch(printers);
        std::ofstream settingsLog;
        if (!jobFolder.empty())
            settingsLog.open(jobFolder / "settings.log", std::ios::app);
        std::optional<receiptnet::sim::ConditionFile> stateFile;
        if (arguments->stateFile)
            stateFile.emplace(*arguments->stateFile);
        do {
            for (const std::string& line : watch.look([&](const std::string& addedAs) { return simulator.printer(addedAs); })) {
                std::printf("%s\n", line.c_str());
                if (settingsLog.is_open())
                    settingsLog << line << '\n' << std::flush;
            }
            if (stateFile)
                applyStates(*stateFile, printers, arguments->condition, simulator);
            std::fflush(stdout);
        } while (!stopSignals.waitForRequest(kSettingsLook));
        simulator.stop();
        stopSignals.stopped();
        return 0;
    } catch (const UsageError& error) {
        return receiptnet::program::refuseArguments("receiptnet-sim", error.what(), kUsageLine);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "receiptnet-sim: %s\n", error.what());
        return 1;
    }
}
