// SPDX-License-Identifier: Apache-2.0
// receiptnet-cli configure: reads one printer's settings, builds the changes
// exactly as the configuration dialog's OK does from the options given, runs
// the configuration exchange, and after a move checks that the printer
// answers at its new address with what was asked.

#include "cli_command.h"
#include "address_words.h"
#include "command_line.h"
#include "exchange_words.h"
#include "printer_reading.h"
#include "json_lines.h"
#include "refusal_words.h"
#include "timing_options.h"

#include "net/control_channel.h"
#include "net/local_addresses.h"
#include "net/printer_configuration.h"
#include "net/socket_error.h"
#include "protocol/configuration_changes.h"
#include "protocol/configuration_sequence.h"
#include "protocol/datagram_builder.h"
#include "protocol/ip_flags.h"
#include "protocol/printer_text.h"
#include "protocol/received_datagram.h"
#include "protocol/reply_effects.h"
#include "protocol/reply_handler.h"
#include "rollout/address_checks.h"
#include "text/cp1252.h"
#include "text/ipv4_text.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace receiptnet::cli {
namespace {

constexpr const char* kName = "receiptnet-cli configure";

// How long a printer already holding a new address gets to answer a probe
// there. Printers answer probes within milliseconds; the bound keeps a move
// to a free address from waiting long.
constexpr int kTakenLookMs = 1000;

/// Whether a printer answers a probe at address within kTakenLookMs: the
/// probe goes again every quarter of that, since the network may lose it or
/// its answer.
bool answersAt(net::ControlChannel& channel, const PrinterRegistry& registry, const std::string& address,
               const bool& receptionEnded)
{
    const auto heard = [&] { return receptionEnded || registry.rowAt(address).has_value(); };
    QEventLoop loop;
    QTimer again;
    const auto probe = [&] { channel.sendAll({{protocol::buildProbe(), address}}); };
    QObject::connect(&again, &QTimer::timeout, &loop, probe);
    QObject::connect(&channel, &net::ControlChannel::printerAdded, &loop, [&] {
        if (heard())
            loop.quit();
    });
    QTimer::singleShot(kTakenLookMs, &loop, &QEventLoop::quit);
    probe();
    again.start(kTakenLookMs / 4);
    loop.exec();
    return registry.rowAt(address).has_value();
}

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

struct ConfigureOptions {
    QCommandLineOption printer{"printer", "The printer's dotted IPv4 address (asked directly, no broadcast).",
                               "ADDR"};
    QCommandLineOption interfaceAddress{
        "interface", "Local IPv4 address to talk from (default: all interfaces, the system picks).", "ADDR"};
    QCommandLineOption location{"location", "New location text (Windows-1252, at most 256 bytes; anything else is refused).", "TEXT"};
    QCommandLineOption administrator{"administrator", "New administrator text.", "TEXT"};
    QCommandLineOption dhcp{"dhcp", "DHCP on or off.", "on|off"};
    QCommandLineOption apipa{"apipa", "APIPA on or off (only taken with DHCP on).", "on|off"};
    QCommandLineOption ping{"ping", "PING on or off.", "on|off"};
    QCommandLineOption ip{"ip", "New IPv4 address.", "A"};
    QCommandLineOption mask{"mask", "New subnet mask.", "M"};
    QCommandLineOption gateway{"gateway", "New default gateway.", "G"};
    QCommandLineOption json{"json", "Print the outcome as one JSON object."};
    QCommandLineOption force{
        "force", "Give the new address even when a printer already answers there (asked for up to 1 s first)."};
    TimingOptions timing;

    void addTo(QCommandLineParser& parser) const
    {
        parser.addOptions(
            {printer, interfaceAddress, location, administrator, dhcp, apipa, ping, ip, mask, gateway, json, force});
        timing.addTo(parser);
    }
};

// What the options ask of one printer; a setting not given is none.
struct ConfigureRequest {
    std::string printer;
    std::string local;
    net::ConfigurationTiming timing;
    protocol::SettingEdits edits{};
    bool json = false;
    bool force = false;
};

std::optional<std::string> given(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    return parser.isSet(option) ? std::optional(parser.value(option).toStdString()) : std::nullopt;
}

// An address option, refused as an argument when it is no dotted IPv4
// address at all, before any printer is asked (in the words the settings'
// own refusal has). Whether the printer can take it (a mask's shape, an
// address in its subnet) is the settings' to judge.
std::optional<std::string> dottedOption(const QCommandLineParser& parser, const QCommandLineOption& option,
                                        protocol::RefusedField field)
{
    auto value = given(parser, option);
    if (value && !ipv4::parse(*value))
        throw std::invalid_argument(refusalWords({field, protocol::RefusalReason::UnreadableAddress}));
    return value;
}

std::optional<bool> onOff(const QCommandLineParser& parser, const QCommandLineOption& option, bool& valid)
{
    if (!parser.isSet(option))
        return std::nullopt;
    const QString value = parser.value(option);
    valid = valid && (value == "on" || value == "off");
    return value == "on";
}

// A text option as the printer will store it; throws std::invalid_argument
// when it cannot store it whole, as plans refuse the same cell.
std::optional<ByteString> printerTextOption(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    const auto given = parser.isSet(option) ? std::optional(parser.value(option).toStdString()) : std::nullopt;
    if (!given)
        return std::nullopt;
    auto text = protocol::printerText(*given);
    if (const auto* refused = std::get_if<protocol::TextRefused>(&text))
        throw std::invalid_argument("--" + option.names().front().toStdString() + " " + textRefusalWords(*refused));
    return std::get<ByteString>(std::move(text));
}

// The request the options make; throws std::invalid_argument saying which is wrong.
ConfigureRequest readRequest(const QCommandLineParser& parser, const ConfigureOptions& options)
{
    ConfigureRequest request;
    request.printer = parser.value(options.printer).toStdString();
    if (!ipv4::parse(request.printer))
        throw std::invalid_argument("--printer needs a dotted IPv4 address such as 192.168.1.50");
    request.local = parser.value(options.interfaceAddress).toStdString();
    if (!request.local.empty() && !ipv4::parse(request.local))
        throw std::invalid_argument("--interface needs a dotted IPv4 address");
    request.timing = options.timing.timing(parser);
    bool validSwitches = true;
    request.edits.dhcp = onOff(parser, options.dhcp, validSwitches);
    request.edits.apipa = onOff(parser, options.apipa, validSwitches);
    request.edits.ping = onOff(parser, options.ping, validSwitches);
    if (!validSwitches)
        throw std::invalid_argument("--dhcp, --apipa and --ping take on or off");
    request.edits.location = printerTextOption(parser, options.location);
    request.edits.administrator = printerTextOption(parser, options.administrator);
    request.edits.address = dottedOption(parser, options.ip, protocol::RefusedField::IPAddress);
    request.edits.mask = dottedOption(parser, options.mask, protocol::RefusedField::SubnetMask);
    request.edits.gateway = dottedOption(parser, options.gateway, protocol::RefusedField::Gateway);
    request.json = parser.isSet(options.json);
    request.force = parser.isSet(options.force);
    return request;
}

// The printer asked, its registry and its channel, and whether the socket failed.
struct Session {
    explicit Session(const discovery::DiscoveryPlan& reading)
        : channel(registry, reading)
    {
        QObject::connect(&channel.endpoint(), &net::UdpEndpoint::receptionEnded, [this](const QString& message) {
            std::fprintf(stderr, "%s\n", forTerminal(message.toStdString()).c_str());
            receptionEnded = true;
        });
    }

    // The refusals heard, counted per printer, once the command is over.
    ~Session() { printRefusals(channel.takeRefusals()); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    PrinterRegistry registry;
    net::ControlChannel channel;
    bool receptionEnded = false;
};

/// Where it moves: warned of an address outside the subnet; refused, unless
/// forced, one where a printer already answers. Returns whether refused.
bool moveRefused(Session& session, const TPrinterInfo& record, const std::optional<std::string>& target, bool force)
{
    if (!target)
        return false;
    if (rollout::outsideSubnet(record, *target, net::localSubnets()))
        std::fprintf(stderr, "%s: warning: %s\n", kName, subnetWarning(record, *target).c_str());
    if (force || !answersAt(session.channel, session.registry, *target, session.receptionEnded))
        return false;
    const std::size_t holder = *session.registry.rowAt(*target);
    std::fprintf(stderr, "%s: %s\n", kName, takenRefusal(*target, session.registry.at(holder)).c_str());
    return true;
}

/// Runs the exchange to its end. After a move the printer is asked again
/// where it went; its acknowledgement of the TCP/IP settings is forgotten
/// then, so that only an answer from there fills the record.
void exchange(Session& session, net::PrinterConfiguration& configuration)
{
    if (configuration.outcome() != net::PrinterConfiguration::Outcome::Running)
        return;
    QEventLoop loop;
    QObject::connect(&configuration, &net::PrinterConfiguration::finished, &loop, &QEventLoop::quit);
    QObject::connect(&session.channel.endpoint(), &net::UdpEndpoint::receptionEnded, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Report {
    std::string printer;
    std::string outcome; // "nothing", "configured", "moved", "timeout"
    std::vector<std::string> changes;
    std::string address;             // where the printer answers after the exchange
    std::optional<bool> answeredThere; // after TCP/IP settings were taken
    std::optional<bool> asAsked;
    std::string waitingFor;
    std::string verdict{}; // after a move, what was found there, as the line ends
};

void printJson(const Report& r)
{
    QJsonObject out{{"printer", QString::fromStdString(r.printer)}, {"outcome", QString::fromStdString(r.outcome)}};
    if (r.outcome == "timeout") {
        out["waitingFor"] = QString::fromStdString(r.waitingFor);
    } else {
        out["changes"] = jsonTexts(r.changes);
        out["address"] = QString::fromStdString(r.address);
    }
    if (r.answeredThere)
        out["answeredThere"] = *r.answeredThere;
    if (r.asAsked)
        out["asAsked"] = *r.asAsked;
    std::printf("%s", jsonLine(out).c_str());
}

/// Says that a step got no reply in time; returns the exit code.
int timedOut(const ConfigureRequest& request, Report& report, const std::string& step)
{
    std::fprintf(stderr, "%s: no reply from %s within %g s (%d sends) while waiting for %s\n", kName,
                 request.printer.c_str(), std::chrono::duration<double>(request.timing.stepBound()).count(),
                 request.timing.sendsPerStep, step.c_str());
    report.outcome = "timeout";
    report.waitingFor = step;
    if (request.json)
        printJson(report);
    return 1;
}

/// Says that the printer could not be read whole; returns the exit code.
int unread(const ConfigureRequest& request, Report& report, bool identified, std::chrono::milliseconds bound)
{
    const std::string awaited = identified ? "its settings" : "its identity reply";
    std::fprintf(stderr, "%s: no reply from %s within %g s while waiting for %s\n", kName, request.printer.c_str(),
                 std::chrono::duration<double>(bound).count(), awaited.c_str());
    report.outcome = "timeout";
    report.waitingFor = awaited;
    if (request.json)
        printJson(report);
    return 1;
}

/// The report of an exchange that ran, or the exit code of one that timed out.
std::optional<int> judgeExchange(const ConfigureRequest& request, Report& report,
                                 const net::PrinterConfiguration& configuration, const TPrinterInfo& record,
                                 const PrinterSettings& edited)
{
    using Outcome = net::PrinterConfiguration::Outcome;
    const double moveSeconds = std::chrono::duration<double>(request.timing.moveBound).count();
    if (configuration.outcome() == Outcome::StepGivenUp)
        return timedOut(request, report, awaitedInWords(configuration.lastProgress()));
    // The closing mode set never acknowledged, and nobody at the new
    // address either: the printer most likely kept its old settings.
    if (configuration.outcome() == Outcome::SilentThere && configuration.closingUnacknowledged()) {
        std::fprintf(stderr, "%s: it did not answer at %s within %g s either\n", kName, edited.IPAddress.c_str(),
                     moveSeconds);
        return timedOut(request, report, awaitedInWords(configuration.lastProgress()));
    }
    const bool tcpIpTaken
        = configuration.outcome() == Outcome::AnsweredThere || configuration.outcome() == Outcome::SilentThere;
    report.address = record.IP;
    report.outcome = configuration.addressChanged() ? "moved" : "configured";
    if (tcpIpTaken) {
        report.answeredThere = configuration.outcome() == Outcome::AnsweredThere;
        if (*report.answeredThere) {
            report.asAsked = rollout::holdsTcpIp(record, edited);
            report.verdict = *report.asAsked ? "; it answers there with the settings asked for"
                                             : "; it answers there, but with address " + record.IPAddress + " mask "
                                                   + record.SubnetMask + " gateway " + record.Gateway;
        } else {
            char text[64];
            std::snprintf(text, sizeof text, "; it did not answer there within %g s", moveSeconds);
            report.verdict = text;
        }
    }
    return std::nullopt;
}

/// Prints the report of a configuration that ran; returns the exit code.
int reportConfigured(const ConfigureRequest& request, const Report& report)
{
    if (request.json)
        printJson(report);
    else if (report.outcome == "moved")
        std::printf("Moved %s to %s (%s)%s.\n", request.printer.c_str(), report.address.c_str(),
                    joined(report.changes).c_str(), report.verdict.c_str());
    else
        std::printf("Configured %s (%s)%s.\n", request.printer.c_str(), joined(report.changes).c_str(),
                    report.verdict.c_str());
    return report.asAsked.value_or(true) && report.answeredThere.value_or(true) ? 0 : 1;
}

/// Reads the printer, builds the changes, checks a move, runs the exchange
/// and says how it went; returns the exit code.
int configure(const ConfigureRequest& request)
{
    Report report;
    report.printer = report.address = request.printer;
    // A step's bound, and at least a second: enough for a printer that
    // loses a fifth of its datagrams each way to be read whole.
    const discovery::DiscoveryPlan reading = unicastReading(
        request.printer, std::max<std::chrono::milliseconds>(request.timing.stepBound(), std::chrono::seconds(1)));
    Session session(reading);

    runReading(session.channel, request.local);
    if (session.receptionEnded)
        return 1;
    const std::optional<std::size_t> found = session.registry.rowAt(request.printer);
    if (!found || session.channel.session().chainState(*found) != discovery::ChainState::Complete)
        return unread(request, report, found.has_value(), reading.bound);
    const std::size_t row = *found;
    TPrinterInfo& record = session.registry.at(row);

    auto built = protocol::planConfiguration(record, request.edits);
    if (const auto* refused = std::get_if<protocol::ChangesRefused>(&built)) {
        std::fprintf(stderr, "%s: %s\n", kName, refusalWords(*refused).c_str());
        return 2;
    }
    const protocol::ConfigurationPlan plan = std::move(std::get<protocol::ConfigurationPlan>(built));
    for (const SettingChange& change : plan.changes)
        report.changes.push_back(groupName(change.group));
    if (plan.changes.empty()) {
        report.outcome = "nothing";
        if (request.json)
            printJson(report);
        else
            std::printf("Nothing to change on %s: it already has the settings asked for.\n", request.printer.c_str());
        return 0;
    }
    if (moveRefused(session, record, plan.newAddress, request.force))
        return 2;

    net::PrinterConfiguration configuration(session.channel, session.registry, row, plan.changes, request.timing);
    exchange(session, configuration);
    if (session.receptionEnded)
        return 1;
    if (const auto exitCode = judgeExchange(request, report, configuration, record, plan.edited))
        return *exitCode;
    return reportConfigured(request, report);
}

} // namespace

int runConfigure(const QStringList& arguments)
{
    // Many printers from a plan: options of their own under the same name.
    if (std::any_of(arguments.begin(), arguments.end(),
                    [](const QString& argument) { return argument == "--plan" || argument.startsWith("--plan="); }))
        return runPlan(arguments);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads a printer's settings over its control port (UDP 3289), changes those given exactly as the "
        "configuration dialog's OK would (settings not given keep the printer's values), and runs the "
        "configuration exchange. Exit codes: 0 done or nothing to change, 1 no reply in time or a socket "
        "error, 2 wrong arguments or settings that cannot be sent.\n\n"
        "Many printers at once: --plan FILE carries out a CSV plan, and --plan FILE --dry-run only tells what "
        "each row would change; 'receiptnet-cli configure --plan FILE --help' lists the options of a plan.");
    const ConfigureOptions options;
    options.addTo(parser);
    if (const auto exitCode = parseArguments(parser, "configure", arguments))
        return *exitCode;
    const auto request = requestOrRefusal(kName, [&] { return readRequest(parser, options); });
    if (!request)
        return 2;
    try {
        return configure(*request);
    } catch (const net::NetworkError& error) {
        std::fprintf(stderr, "%s\n", networkFailureLine(kName, request->printer, error.what()).c_str());
        return 1;
    }
}

} // namespace receiptnet::cli
