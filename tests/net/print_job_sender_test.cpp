// SPDX-License-Identifier: Apache-2.0
// The sender against simulated printers over real TCP, inside the private
// network namespace the test runs in.

#include "net/print_job_sender.h"
#include "net/printer_liveness.h"

#include "sim/file_descriptor.h"
#include "sim/ipv4_address.h"
#include "sim/printer_simulator.h"
#include "support/event_loop.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// Messages in failures as text, not as UTF-16 code units.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace receiptnet::net {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using receiptnet::testing::spinFor;
using receiptnet::testing::spinUntil;

// A safety net against a hang, never a measure: every wait below ends long
// before it on any machine.
constexpr int kGiveUpMilliseconds = 20000;

// One job's outcome: the bytes sent, or the message shown.
using Outcome = std::variant<qint64, QString>;

struct Recorder {
    explicit Recorder(PrintJobSender& sender)
    {
        QObject::connect(&sender, &PrintJobSender::jobSent,
                         [this](quint64 id, qint64 bytes) { outcomes.push_back({id, bytes}); });
        QObject::connect(&sender, &PrintJobSender::jobFailed,
                         [this](quint64 id, const QString& message) { outcomes.push_back({id, message}); });
        QObject::connect(&sender, &PrintJobSender::busyChanged, [this](bool busy) { busyChanges.push_back(busy); });
    }

    std::vector<std::pair<quint64, Outcome>> outcomes;
    std::vector<bool> busyChanges;
};

class PrintJobSenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        simulator.addPrinter(sim::PrinterSimulator::makePrinter(0));
        simulator.addPrinter(sim::PrinterSimulator::makePrinter(1));
        simulator.start();
    }

    void setPrintPort(const std::string& address, sim::PrintPort mode)
    {
        simulator.modify(address, [mode](sim::VirtualPrinter& p) { p.printPort = mode; });
    }

    bool waitForOutcomes(std::size_t count)
    {
        return spinUntil([&] { return recorder.outcomes.size() >= count; }, kGiveUpMilliseconds);
    }

    const std::string printer = sim::PrinterSimulator::makePrinter(0).address;
    const std::string otherPrinter = sim::PrinterSimulator::makePrinter(1).address;
    sim::PrinterSimulator simulator;
    PrintJobSender sender;
    Recorder recorder{sender};
};

TEST_F(PrintJobSenderTest, FiveJobsMakeFiveConnectionsEachCarryingExactlyItsBytes)
{
    const std::vector<ByteString> jobs{
        "Print plain text\r\non multiple lines\r\n"s,
        "\x1D\x76\x30\x00\x01\x00\x02\x00\x80\x01"s,
        "\x1B\x69\x00"s,
        "\x1B\x70\x30\x37\x79"s,
        "\x1D\x68\x40\x1D\x48\x32\x1D\x6B\x04" "CODE39\x00"s,
    };
    std::vector<quint64> ids;
    for (const auto& job : jobs)
        ids.push_back(sender.submit(printer, job));
    EXPECT_TRUE(sender.isBusy());

    ASSERT_TRUE(waitForOutcomes(jobs.size()));
    ASSERT_TRUE(simulator.waitForPrintJobs(printer, jobs.size(), 5s));
    EXPECT_EQ(simulator.printJobs(printer), jobs);
    ASSERT_EQ(recorder.outcomes.size(), jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_EQ(recorder.outcomes[i].first, ids[i]);
        EXPECT_EQ(recorder.outcomes[i].second, Outcome(qint64(jobs[i].size())));
    }
    EXPECT_FALSE(sender.isBusy());
    EXPECT_EQ(recorder.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(PrintJobSenderTest, EmptyJobConnectsAndCloses)
{
    sender.submit(printer, {});
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(recorder.outcomes[0].second, Outcome(qint64(0)));
    ASSERT_TRUE(simulator.waitForPrintJobs(printer, 1, 5s));
    EXPECT_EQ(simulator.printJobs(printer), std::vector<ByteString>{""});
}

TEST_F(PrintJobSenderTest, RefusedConnectionFailsWith10061AndTheNextJobConnectsAnew)
{
    setPrintPort(printer, sim::PrintPort::Refuse);
    sender.submit(printer, "lost"s);
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(recorder.outcomes[0].second, Outcome(QString::fromUtf8("Erreur de socket # 10061\r\nConnexion refusée.")));
    EXPECT_FALSE(sender.isBusy());

    setPrintPort(printer, sim::PrintPort::Listen);
    sender.submit(printer, "kept"s);
    ASSERT_TRUE(waitForOutcomes(2));
    EXPECT_EQ(recorder.outcomes[1].second, Outcome(qint64(4)));
    ASSERT_TRUE(simulator.waitForPrintJobs(printer, 1, 5s));
    EXPECT_EQ(simulator.printJobs(printer), std::vector<ByteString>{"kept"});
}

TEST_F(PrintJobSenderTest, AddressWithNoRouteFailsWith10051FromTheEventLoop)
{
    // The namespace has no route but loopback's: the connect fails in the
    // kernel and nothing is sent anywhere.
    sender.submit("10.0.0.1", "x"s);
    EXPECT_TRUE(recorder.outcomes.empty()) << "outcomes come from the event loop, not from submit()";
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(recorder.outcomes[0].second,
              Outcome(QString::fromUtf8("Erreur de socket # 10051\r\nLe réseau est inaccessible.")));
}

TEST_F(PrintJobSenderTest, StalledPrinterHoldsTheQueueButNotTheEventLoop)
{
    setPrintPort(printer, sim::PrintPort::Stall);
    // Far more than the kernel buffers of both ends can take.
    sender.submit(printer, ByteString(64 << 20, 'x'));
    sender.submit(otherPrinter, "waits its turn"s);

    bool timerRan = false;
    QTimer::singleShot(300, [&] { timerRan = true; });
    ASSERT_TRUE(spinUntil([&] { return timerRan; }, kGiveUpMilliseconds));
    EXPECT_TRUE(recorder.outcomes.empty());
    EXPECT_TRUE(sender.isBusy());
    EXPECT_TRUE(simulator.printJobs(otherPrinter).empty()) << "jobs must never overlap";

    // Ending now cuts the stalled job, says so, and drops the waiting one.
    EXPECT_FALSE(sender.finishForShutdown(100ms));
    ASSERT_EQ(recorder.outcomes.size(), 1u);
    EXPECT_EQ(recorder.outcomes[0].second,
              Outcome(QString::fromUtf8("Erreur de socket # 10053\r\nConnexion interrompue par le logiciel.")));
    EXPECT_FALSE(sender.isBusy());
    spinFor(100);
    EXPECT_TRUE(simulator.printJobs(otherPrinter).empty());
}

// The five jobs' kinds of bytes, and one job far larger than any socket buffer.
const std::vector<ByteString> kJobsOfEveryKind{
    "Print plain text\r\non multiple lines\r\n"s,
    "\x1D\x76\x30\x00\x01\x00\x02\x00\x80\x01"s,
    "\x1B\x69\x00"s,
    "\x1B\x70\x30\x37\x79"s,
    "\x1D\x68\x40\x1D\x48\x32\x1D\x6B\x04" "CODE39\x00"s,
    ByteString(1 << 20, '\xA5'),
};

const QString kReset = QString::fromUtf8("Erreur de socket # 10054\r\nConnexion réinitialisée par le correspondant.");
const QString kTimedOut = QString::fromUtf8("Erreur de socket # 10060\r\nDélai de connexion dépassé.");

struct HabitCase {
    const char* name;
    sim::PrintPortHabits habits;
};

class PrintJobSenderHabitTest : public PrintJobSenderTest, public ::testing::WithParamInterface<HabitCase> {};

// Printers that take every job whole, whatever else they do: each job
// arrives exactly, ends in order, and is reported sent.
TEST_P(PrintJobSenderHabitTest, EveryJobArrivesWholeAndIsReportedSent)
{
    simulator.modify(printer, [&](sim::VirtualPrinter& p) { p.printPortHabits = GetParam().habits; });
    for (const auto& job : kJobsOfEveryKind)
        sender.submit(printer, job);

    ASSERT_TRUE(waitForOutcomes(kJobsOfEveryKind.size()));
    ASSERT_TRUE(simulator.waitForPrintJobs(printer, kJobsOfEveryKind.size(), 5s));
    const std::vector<ByteString> received = simulator.printJobs(printer);
    for (std::size_t i = 0; i < kJobsOfEveryKind.size(); ++i) {
        const ByteString& job = kJobsOfEveryKind[i];
        SCOPED_TRACE("job of " + std::to_string(job.size()) + " bytes");
        EXPECT_EQ(recorder.outcomes[i].second, Outcome(qint64(job.size())));
        EXPECT_TRUE(received[i] == job);
    }
    EXPECT_EQ(simulator.jobEnds(printer), std::vector(kJobsOfEveryKind.size(), sim::JobEnd::EndOfStream));
}

INSTANTIATE_TEST_SUITE_P(
    Printers, PrintJobSenderHabitTest,
    ::testing::Values(HabitCase{"Quiet", {}},
                      HabitCase{"TalksBack", {.talksBack = true}},
                      HabitCase{"ReadsSlowly", {.bytesPerSecond = 8 << 20}},
                      HabitCase{"TalksBackAndReadsSlowly", {.talksBack = true, .bytesPerSecond = 8 << 20}},
                      HabitCase{"ResetsAtEnd", {.resetsAtEnd = true}},
                      HabitCase{"TalksBackReadsSlowlyAndResetsAtEnd",
                                {.talksBack = true, .bytesPerSecond = 8 << 20, .resetsAtEnd = true}}),
    [](const auto& info) { return std::string(info.param.name); });

// A printer that hangs up: the job counts as sent exactly when the printer
// had acknowledged every byte of it first. The job is far larger than what
// the printer's system takes ahead of its reading, so a hang-up midway comes
// before the end is acknowledged.
struct HangUpCase {
    const char* name;
    sim::PrintPortHabits habits;
    std::size_t kept; // bytes the printer files
    bool sent;
};

class PrintJobSenderHangUpTest : public PrintJobSenderTest, public ::testing::WithParamInterface<HangUpCase> {};

constexpr std::size_t kLargeJob = 1 << 20;
constexpr std::size_t kMidJob = 64 << 10;

TEST_P(PrintJobSenderHangUpTest, JobIsSentOnlyWhenAcknowledgedWholeBeforeTheHangUp)
{
    const HangUpCase& hangUp = GetParam();
    simulator.modify(printer, [&](sim::VirtualPrinter& p) { p.printPortHabits = hangUp.habits; });
    const ByteString job(kLargeJob, '\x5A');
    sender.submit(printer, job);
    sender.submit(printer, "next"s);

    ASSERT_TRUE(waitForOutcomes(2));
    EXPECT_EQ(recorder.outcomes[0].second, hangUp.sent ? Outcome(qint64(job.size())) : Outcome(kReset));
    ASSERT_TRUE(simulator.waitForPrintJobs(printer, 2, 5s));
    EXPECT_TRUE(simulator.printJobs(printer)[0] == job.substr(0, hangUp.kept));
    EXPECT_EQ(simulator.jobEnds(printer)[0], sim::JobEnd::HungUp);
    // The next job is untouched by the last one's end.
    EXPECT_EQ(recorder.outcomes[1].second, Outcome(qint64(4)));
}

INSTANTIATE_TEST_SUITE_P(
    Printers, PrintJobSenderHangUpTest,
    ::testing::Values(HangUpCase{"ResetsMidJob", {.resetAfter = kMidJob}, kMidJob, false},
                      HangUpCase{"ClosesMidJob", {.closeAfter = kMidJob}, kMidJob, false},
                      HangUpCase{"TalksBackAndClosesMidJob", {.talksBack = true, .closeAfter = kMidJob}, kMidJob, false},
                      HangUpCase{"ResetsAtTheLastByte", {.resetAfter = kLargeJob}, kLargeJob, true},
                      HangUpCase{"ClosesAtTheLastByte", {.closeAfter = kLargeJob}, kLargeJob, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A job that ends short of delivery is reset, never ended in order, so that
// the printer can tell it from a whole one. Each row cuts a 64 MiB job to a
// printer that reads nothing until the cut, then listens again. Its TCP
// answers the window probes all along: it is waiting, not gone, so only the
// job bound ends the job by itself.
struct CutCase {
    const char* name;
    std::function<void(PrintJobSender&)> cut;
    std::optional<QString> reported; // nullopt: nothing is signalled
};

class PrintJobSenderCutTest : public PrintJobSenderTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(PrintJobSenderCutTest, CutJobEndsWithAResetThePrinterSees)
{
    setPrintPort(printer, sim::PrintPort::Stall);
    sender.setDeliveryPatience(300ms);
    sender.setJobBound(1s);
    sender.submit(printer, ByteString(64 << 20, 'x'));
    spinFor(50);
    GetParam().cut(sender);
    ASSERT_TRUE(spinUntil([&] { return !sender.isBusy(); }, kGiveUpMilliseconds));
    if (GetParam().reported) {
        ASSERT_EQ(recorder.outcomes.size(), 1u);
        EXPECT_EQ(recorder.outcomes[0].second, Outcome(*GetParam().reported));
    } else {
        EXPECT_TRUE(recorder.outcomes.empty());
    }

    setPrintPort(printer, sim::PrintPort::Listen);
    ASSERT_TRUE(simulator.waitForPrintJobs(printer, 1, 5s));
    EXPECT_EQ(simulator.jobEnds(printer), std::vector{sim::JobEnd::Reset});
    EXPECT_LT(simulator.printJobs(printer)[0].size(), std::size_t(64 << 20));
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, PrintJobSenderCutTest,
    ::testing::Values(
        CutCase{"JobBoundPassed", [](PrintJobSender&) {}, kTimedOut},
        CutCase{"ShutdownBoundPassed", [](PrintJobSender& s) { s.finishForShutdown(10ms); },
                QString::fromUtf8("Erreur de socket # 10053\r\nConnexion interrompue par le logiciel.")},
        CutCase{"Abandoned",
                [](PrintJobSender& s) {
                    const auto cut = s.abandon();
                    ASSERT_TRUE(cut.has_value());
                    EXPECT_EQ(cut->size, std::size_t(64 << 20));
                    EXPECT_LT(cut->acknowledged, cut->size);
                },
                std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A printer reading slowly but steadily takes far longer than the patience
// and still gets its job: the patience bounds a pause, not the job.
TEST_F(PrintJobSenderTest, SlowButSteadyPrinterOutlastsThePatience)
{
    simulator.modify(printer, [](sim::VirtualPrinter& p) { p.printPortHabits = {.bytesPerSecond = 1 << 20}; });
    sender.setDeliveryPatience(500ms);
    const ByteString job(2 << 20, 'y');
    sender.submit(printer, job);
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(recorder.outcomes[0].second, Outcome(qint64(job.size())));
    ASSERT_TRUE(simulator.waitForPrintJobs(printer, 1, 5s));
    EXPECT_TRUE(simulator.printJobs(printer)[0] == job);
}

// How a job ends by itself with printers whose TCP keeps or stops answering.
// Printers with a small receive buffer reading a few KB a second keep their
// window closed for seconds at a time, far longer than the patience; they
// answer only the sender's window probes.
struct PatienceCase {
    const char* name;
    sim::PrintPortHabits habits;
    std::size_t jobSize;
    std::chrono::milliseconds jobBound;
    bool sent;
};

class PrintJobSenderPatienceTest : public PrintJobSenderTest, public ::testing::WithParamInterface<PatienceCase> {};

constexpr std::chrono::milliseconds kShortPatience = 2s;

TEST_P(PrintJobSenderPatienceTest, PrinterThatAnswersIsAwaitedAndOneThatDoesNotFailsWith10060)
{
    const PatienceCase& row = GetParam();
    simulator.modify(printer, [&](sim::VirtualPrinter& p) { p.printPortHabits = row.habits; });
    sender.setDeliveryPatience(kShortPatience);
    sender.setJobBound(row.jobBound);
    const ByteString job(row.jobSize, '\x1B');
    sender.submit(printer, job);
    ASSERT_TRUE(waitForOutcomes(1));
    if (!row.sent) {
        EXPECT_EQ(recorder.outcomes[0].second, Outcome(kTimedOut));
        return;
    }
    EXPECT_EQ(recorder.outcomes[0].second, Outcome(qint64(job.size())));
    ASSERT_TRUE(simulator.waitForPrintJobs(printer, 1, 5s));
    EXPECT_TRUE(simulator.printJobs(printer)[0] == job);
    EXPECT_EQ(simulator.jobEnds(printer), std::vector{sim::JobEnd::EndOfStream});
}

constexpr sim::PrintPortHabits kSlowSmallBuffer{.bytesPerSecond = 4096, .receiveBuffer = 8192};

INSTANTIATE_TEST_SUITE_P(
    Printers, PrintJobSenderPatienceTest,
    ::testing::Values(
        PatienceCase{"ReadsSlowlyWithItsWindowClosedLongerThanThePatience", kSlowSmallBuffer, 40 << 10, 60s, true},
        PatienceCase{"VanishesWhileItsWindowIsClosed",
                     {.bytesPerSecond = 4096, .receiveBuffer = 8192, .vanishAfter = 8 << 10}, 40 << 10, 60s, false},
        PatienceCase{"VanishesWhileBytesAreInFlight", {.vanishAfter = 0}, 4 << 20, 60s, false},
        PatienceCase{"ReadsSlowerThanTheJobBoundAllows", kSlowSmallBuffer, 40 << 10, 3s, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The judgement on looks taken every 100 ms, against timelines of what the
// system says of the connection: how long the printer has been silent at
// the end, and the longest it has been silent at any look.
struct SilenceCase {
    const char* name;
    // What the system tells at a given millisecond of the timeline.
    std::function<ConnectionLook(std::int64_t)> lookAt;
    std::int64_t length;
    std::chrono::milliseconds longestSilence;
};

class PrinterSilenceTest : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(PrinterSilenceTest, SilenceCountsFromTheFirstThingLeftUnanswered)
{
    const SilenceCase& row = GetParam();
    const auto start = std::chrono::steady_clock::now();
    auto heard = start;
    std::chrono::milliseconds longest{0};
    for (std::int64_t at = 0; at <= row.length; at += 100) {
        const auto now = start + std::chrono::milliseconds(at);
        heard = lastHeardFrom(row.lookAt(at), heard, now);
        longest = std::max(longest, std::chrono::duration_cast<std::chrono::milliseconds>(now - heard));
    }
    EXPECT_EQ(longest, row.longestSilence);
}

// A window closed for good, as the system tells it at millisecond `at`: it
// probes at kProbes (its backoff doubling up to two minutes), and the printer
// answers each probe 3 ms after it is sent, up to the one at answeredUntil.
constexpr std::array kProbes{200, 600, 1400, 3000, 6200, 12600, 25400, 51000, 102200, 204600, 324600};

ConnectionLook probedWindow(std::int64_t at, std::int64_t answeredUntil)
{
    std::int64_t lastProbe = 0;
    std::int64_t lastAck = 0;
    for (const int probe : kProbes) {
        if (probe > at)
            break;
        lastProbe = probe;
        if (probe <= answeredUntil && probe + 3 <= at)
            lastAck = probe + 3;
    }
    return {std::chrono::milliseconds(at - lastAck), lastAck < lastProbe};
}

INSTANTIATE_TEST_SUITE_P(
    Timelines, PrinterSilenceTest,
    ::testing::Values(
        // Minutes between answers, yet silent only while a probe travels:
        // nothing is owed between probes.
        SilenceCase{"WindowProbesAnsweredMinutesApart",
                    [](std::int64_t at) { return probedWindow(at, kProbes.back()); }, 400000, 100ms},
        // Answers the probe at 25.4 s, then nothing: silent from the look
        // before the probe at 51 s on.
        SilenceCase{"WindowProbesUnansweredFromOneOn",
                    [](std::int64_t at) { return probedWindow(at, 25400); }, 90000, 39100ms},
        // Bytes in flight since the last acknowledgement at 1 s, retransmitted unanswered.
        SilenceCase{"BytesInFlightUnanswered",
                    [](std::int64_t at) {
                        return ConnectionLook{std::chrono::milliseconds(at < 1000 ? 0 : at - 1000), true};
                    },
                    40000, 39000ms}),
    [](const auto& info) { return std::string(info.param.name); });

// Abandoning a job the printer already holds whole cuts nothing: it ends in
// order, as sent.
TEST_F(PrintJobSenderTest, AbandoningAJobAcknowledgedWholeEndsItInOrder)
{
    setPrintPort(printer, sim::PrintPort::Stall);
    sender.submit(printer, "small"s);
    spinFor(100);
    EXPECT_FALSE(sender.abandon().has_value());
    EXPECT_FALSE(sender.isBusy());
    setPrintPort(printer, sim::PrintPort::Listen);
    ASSERT_TRUE(simulator.waitForPrintJobs(printer, 1, 5s));
    EXPECT_EQ(simulator.printJobs(printer), std::vector<ByteString>{"small"});
    EXPECT_EQ(simulator.jobEnds(printer), std::vector{sim::JobEnd::EndOfStream});
    EXPECT_TRUE(recorder.outcomes.empty());
}

// An address whose connection attempts go unanswered: a listener whose
// backlog is full drops every further SYN, as a host behind a filter does.
TEST_F(PrintJobSenderTest, ConnectThatGetsNoAnswerFailsWith10060AtTheBound)
{
    const std::string host = "127.0.0.77";
    constexpr std::uint16_t port = 9911;
    sim::FileDescriptor listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = sim::socketAddress(host, port);
    ASSERT_EQ(::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener.get(), 0), 0);
    sim::FileDescriptor filler(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_EQ(::connect(filler.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    sender.setConnectBound(300ms);
    sender.submit(host, "lost"s, port);
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(recorder.outcomes[0].second, Outcome(kTimedOut));
}

// The printer's system has acknowledged every byte; the printer itself never
// closes its side. The job ends after the patience, as sent.
TEST_F(PrintJobSenderTest, PrinterKeepingTheConnectionOpenHasItsJobReportedSentAfterThePatience)
{
    setPrintPort(printer, sim::PrintPort::Stall);
    sender.setDeliveryPatience(300ms);
    sender.submit(printer, "small"s);
    spinFor(100);
    EXPECT_TRUE(recorder.outcomes.empty()) << "sent before the printer could have read it";
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(recorder.outcomes[0].second, Outcome(qint64(5)));
    setPrintPort(printer, sim::PrintPort::Listen);
    ASSERT_TRUE(simulator.waitForPrintJobs(printer, 1, 5s));
    EXPECT_EQ(simulator.printJobs(printer), std::vector<ByteString>{"small"});
}

// The window's close: the job on its way is finished, the next never starts.
TEST_F(PrintJobSenderTest, DestroyingTheSenderFinishesTheRunningJobAndDropsTheRest)
{
    simulator.modify(printer, [](sim::VirtualPrinter& p) { p.printPortHabits = {.talksBack = true, .bytesPerSecond = 4 << 20}; });
    const ByteString job = kJobsOfEveryKind.back();
    auto doomed = std::make_unique<PrintJobSender>();
    doomed->submit(printer, job);
    doomed->submit(otherPrinter, "never started"s);
    QCoreApplication::processEvents(); // the first job connects
    doomed.reset();
    ASSERT_TRUE(simulator.waitForPrintJobs(printer, 1, 5s));
    EXPECT_TRUE(simulator.printJobs(printer).front() == job);
    spinFor(100);
    EXPECT_TRUE(simulator.printJobs(otherPrinter).empty());
}

TEST_F(PrintJobSenderTest, FinishForShutdownWithNothingRunningCutsNothing)
{
    sender.submit(printer, "dropped"s);
    EXPECT_TRUE(sender.finishForShutdown(100ms));
    EXPECT_FALSE(sender.isBusy());
    spinFor(100);
    EXPECT_TRUE(recorder.outcomes.empty());
    EXPECT_TRUE(simulator.printJobs(printer).empty());

    sender.submit(printer, "later"s);
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(recorder.outcomes[0].second, Outcome(qint64(5)));
}

struct HostCase {
    const char* name;
    std::string host;
};

class PrintJobHostTest : public ::testing::TestWithParam<HostCase> {};

// The sender never looks names up: what is not a dotted address is refused
// before anything is queued.
TEST_P(PrintJobHostTest, RefusesWhatIsNotADottedAddress)
{
    PrintJobSender sender;
    EXPECT_THROW(sender.submit(GetParam().host, "x"s), std::invalid_argument);
    EXPECT_FALSE(sender.isBusy());
}

INSTANTIATE_TEST_SUITE_P(Hosts, PrintJobHostTest,
                         ::testing::Values(HostCase{"Name", "printer.local"},
                                           HostCase{"ThreeParts", "192.168.1"},
                                           HostCase{"PartTooLarge", "192.168.1.256"},
                                           HostCase{"TrailingSpace", "192.168.1.50 "},
                                           HostCase{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace receiptnet::net
