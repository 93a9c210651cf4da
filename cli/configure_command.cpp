// receiptnet-cli configure: reads one printer's settings, builds the changes
// exactly as the configuration dialog's OK does from the options given, runs
// the configuration exchange, and after a move checks that the printer
// answers at its new address with what was asked.

#include "cli_command.h"
#include "address_words.h"
#include "command_line.h"
#include "exchange_words.h"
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
#include "protocol/received_datagram.h"
#include "protocol/reply_effects.h"
#include "protocol/reply_handler.h"
#include "rollout/address_checks.h"
#include "text/cp1252.h"
#include "text/ipv4_text.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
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

std::string jsonList(const std::vector<std::string>& names)
{
    std::string out = "[";
    for (const auto& name : names)
        out += (out.size() > 1 ? ", \"" : "\"") + name + "\"";
    return out + "]";
}

struct Report {
    std::string printer;
    std::string outcome; // "nothing", "configured", "moved", "timeout"
    std::vector<std::string> changes;
    std::string address;             // where the printer answers after the exchange
    std::optional<bool> answeredThere; // after TCP/IP settings were taken
    std::optional<bool> asAsked;
    std::string waitingFor;
};

void printJson(const Report& r)
{
    std::string out = "{\"printer\": \"" + r.printer + "\", \"outcome\": \"" + r.outcome + "\"";
    if (r.outcome == "timeout")
        out += ", \"waitingFor\": \"" + r.waitingFor + "\"";
    else
        out += ", \"changes\": " + jsonList(r.changes) + ", \"address\": \"" + r.address + "\"";
    if (r.answeredThere)
        out += std::string(", \"answeredThere\": ") + (*r.answeredThere ? "true" : "false");
    if (r.asAsked)
        out += std::string(", \"asAsked\": ") + (*r.asAsked ? "true" : "false");
    std::printf("%s}\n", out.c_str());
}

std::optional<bool> onOff(const QCommandLineParser& parser, const QCommandLineOption& option, bool& valid)
{
    if (!parser.isSet(option))
        return std::nullopt;
    const QString value = parser.value(option);
    valid = valid && (value == "on" || value == "off");
    return value == "on";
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
        "error, 2 wrong arguments or settings that cannot be sent.");
    const QCommandLineOption printerOption("printer", "The printer's dotted IPv4 address (asked directly, no broadcast).",
                                           "ADDR");
    const QCommandLineOption interfaceOption(
        "interface", "Local IPv4 address to talk from (default: all interfaces, the system picks).", "ADDR");
    const QCommandLineOption locationOption("location", "New location text (at most 256 bytes are sent).", "TEXT");
    const QCommandLineOption administratorOption("administrator", "New administrator text.", "TEXT");
    const QCommandLineOption dhcpOption("dhcp", "DHCP on or off.", "on|off");
    const QCommandLineOption apipaOption("apipa", "APIPA on or off (only taken with DHCP on).", "on|off");
    const QCommandLineOption pingOption("ping", "PING on or off.", "on|off");
    const QCommandLineOption ipOption("ip", "New IPv4 address.", "A");
    const QCommandLineOption maskOption("mask", "New subnet mask.", "M");
    const QCommandLineOption gatewayOption("gateway", "New default gateway.", "G");
    const QCommandLineOption jsonOption("json", "Print the outcome as one JSON object.");
    const QCommandLineOption forceOption(
        "force", "Give the new address even when a printer already answers there (asked for up to 1 s first).");
    parser.addOptions({printerOption, interfaceOption, locationOption, administratorOption, dhcpOption, apipaOption,
                       pingOption, ipOption, maskOption, gatewayOption, jsonOption, forceOption});
    const TimingOptions timingOptions;
    timingOptions.addTo(parser);
    if (const auto exitCode = parseArguments(parser, "configure", arguments))
        return *exitCode;

    const std::string printer = parser.value(printerOption).toStdString();
    if (!ipv4::parse(printer)) {
        std::fprintf(stderr, "%s: --printer needs a dotted IPv4 address such as 192.168.1.50\n", kName);
        return 2;
    }
    const std::string local = parser.value(interfaceOption).toStdString();
    if (!local.empty() && !ipv4::parse(local)) {
        std::fprintf(stderr, "%s: --interface needs a dotted IPv4 address\n", kName);
        return 2;
    }
    net::ConfigurationTiming timing;
    try {
        timing = timingOptions.timing(parser);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "%s: %s\n", kName, error.what());
        return 2;
    }
    const double seconds = std::chrono::duration<double>(timing.stepBound()).count();
    const double moveSeconds = std::chrono::duration<double>(timing.moveBound).count();
    bool validSwitches = true;
    const auto dhcp = onOff(parser, dhcpOption, validSwitches);
    const auto apipa = onOff(parser, apipaOption, validSwitches);
    const auto ping = onOff(parser, pingOption, validSwitches);
    if (!validSwitches) {
        std::fprintf(stderr, "%s: --dhcp, --apipa and --ping take on or off\n", kName);
        return 2;
    }
    const bool json = parser.isSet(jsonOption);
    Report report;
    report.printer = report.address = printer;
    auto timedOut = [&](const std::string& step) {
        std::fprintf(stderr, "%s: no reply from %s within %g s (%d sends) while waiting for %s\n", kName,
                     printer.c_str(), seconds, timing.sendsPerStep, step.c_str());
        report.outcome = "timeout";
        report.waitingFor = step;
        if (json)
            printJson(report);
        return 1;
    };

    // The printer is read as discover reads it: probed by unicast alone,
    // its chain asked again for what the network loses, until it is read
    // whole or the reading's bound passes.
    discovery::DiscoveryPlan reading;
    reading.broadcast = false;
    reading.targets = {discovery::parseAddressRange(printer)};
    // A step's bound, and at least a second: enough for a printer that
    // loses a fifth of its datagrams each way to be read whole.
    reading.bound = std::max<std::chrono::milliseconds>(timing.stepBound(), std::chrono::seconds(1));
    PrinterRegistry registry;
    net::ControlChannel channel(registry, reading);
    QObject::connect(&channel, &net::ControlChannel::protocolError,
                     [] { std::fprintf(stderr, "%s\n", protocol::kProtocolErrorMessage.data()); });
    bool receptionEnded = false;
    QObject::connect(&channel.endpoint(), &net::UdpEndpoint::receptionEnded, [&](const QString& message) {
        std::fprintf(stderr, "%s\n", forTerminal(message.toStdString()).c_str());
        receptionEnded = true;
    });

    try {
        // 1. The printer's settings, through the information chain.
        {
            QEventLoop loop;
            QObject::connect(&channel, &net::ControlChannel::passFinished, &loop, &QEventLoop::quit);
            QObject::connect(&channel.endpoint(), &net::UdpEndpoint::receptionEnded, &loop, &QEventLoop::quit);
            channel.search(local);
            loop.exec();
        }
        if (receptionEnded)
            return 1;
        const std::optional<std::size_t> found = registry.rowAt(printer);
        if (!found || channel.session().chainState(*found) != discovery::ChainState::Complete) {
            const std::string awaited = found ? "its settings" : "its identity reply";
            std::fprintf(stderr, "%s: no reply from %s within %g s while waiting for %s\n", kName, printer.c_str(),
                         std::chrono::duration<double>(reading.bound).count(), awaited.c_str());
            report.outcome = "timeout";
            report.waitingFor = awaited;
            if (json)
                printJson(report);
            return 1;
        }
        const std::size_t row = *found;
        TPrinterInfo& record = registry.at(row);

        // 2. The changes, as the dialog's OK builds them from the edits: the
        // record's settings with the options in their place, the flags made
        // from the check marks the dialog would show and the options given.
        PrinterSettings edited = record;
        if (parser.isSet(locationOption))
            edited.Location = cp1252::fromUtf8(parser.value(locationOption).toStdString());
        if (parser.isSet(administratorOption))
            edited.Administrator = cp1252::fromUtf8(parser.value(administratorOption).toStdString());
        const protocol::IpFlagMarks shown = protocol::ipFlagMarks(record.IPFlags);
        edited.IPFlags = protocol::composeIpFlags(dhcp.value_or(shown.dhcp), apipa.value_or(shown.apipa),
                                                  ping.value_or(shown.ping));
        if (parser.isSet(ipOption))
            edited.IPAddress = parser.value(ipOption).toStdString();
        if (parser.isSet(maskOption))
            edited.SubnetMask = parser.value(maskOption).toStdString();
        if (parser.isSet(gatewayOption))
            edited.Gateway = parser.value(gatewayOption).toStdString();
        auto outcome = protocol::buildChanges(record, edited);
        if (const auto* refused = std::get_if<protocol::ChangesRefused>(&outcome)) {
            std::fprintf(stderr, "%s: %s\n", kName, refusalWords(*refused).c_str());
            return 2;
        }
        const protocol::ChangeList changes = std::move(std::get<protocol::ChangeList>(outcome));
        for (const ByteString& change : changes)
            report.changes.push_back(changeName(change));
        if (changes.empty()) {
            report.outcome = "nothing";
            if (json)
                printJson(report);
            else
                std::printf("Nothing to change on %s: it already has the settings asked for.\n", printer.c_str());
            return 0;
        }

        // 2b. Where it moves: warned of an address outside the subnet,
        // refused one where a printer already answers.
        if (const auto target = rollout::movedTo(record, edited)) {
            if (rollout::outsideSubnet(record, *target, net::localSubnets()))
                std::fprintf(stderr, "%s: warning: %s\n", kName, subnetWarning(record, *target).c_str());
            if (!parser.isSet(forceOption)) {
                if (answersAt(channel, registry, *target, receptionEnded)) {
                    const std::size_t holder = *registry.rowAt(*target);
                    std::fprintf(stderr, "%s: %s\n", kName, takenRefusal(*target, registry.at(holder)).c_str());
                    return 2;
                }
            }
        }

        // 3. The exchange, and after a move, the printer asked again where it
        // went. Its acknowledgement of the TCP/IP settings is forgotten then,
        // so that only an answer from there fills the record.
        net::PrinterConfiguration configuration(channel, registry, row, changes, timing);
        if (configuration.outcome() == net::PrinterConfiguration::Outcome::Running) {
            QEventLoop loop;
            QObject::connect(&configuration, &net::PrinterConfiguration::finished, &loop, &QEventLoop::quit);
            QObject::connect(&channel.endpoint(), &net::UdpEndpoint::receptionEnded, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (receptionEnded)
            return 1;
        using Outcome = net::PrinterConfiguration::Outcome;
        if (configuration.outcome() == Outcome::StepGivenUp)
            return timedOut(awaitedInWords(configuration.lastProgress()));
        // The closing mode set never acknowledged, and nobody at the new
        // address either: the printer most likely kept its old settings.
        if (configuration.outcome() == Outcome::SilentThere && configuration.closingUnacknowledged()) {
            std::fprintf(stderr, "%s: it did not answer at %s within %g s either\n", kName,
                         edited.IPAddress.c_str(), moveSeconds);
            return timedOut(awaitedInWords(configuration.lastProgress()));
        }
        const bool tcpIpTaken = configuration.outcome() == Outcome::AnsweredThere
                                || configuration.outcome() == Outcome::SilentThere;
        report.address = record.IP;
        report.outcome = configuration.addressChanged() ? "moved" : "configured";
        std::string verdict;
        if (tcpIpTaken) {
            report.answeredThere = configuration.outcome() == Outcome::AnsweredThere;
            if (*report.answeredThere) {
                report.asAsked = rollout::holdsTcpIp(record, edited);
                verdict = *report.asAsked ? "; it answers there with the settings asked for"
                                          : "; it answers there, but with address " + record.IPAddress + " mask "
                                                + record.SubnetMask + " gateway " + record.Gateway;
            } else {
                char text[64];
                std::snprintf(text, sizeof text, "; it did not answer there within %g s", moveSeconds);
                verdict = text;
            }
        }

        if (json)
            printJson(report);
        else if (report.outcome == "moved")
            std::printf("Moved %s to %s (%s)%s.\n", printer.c_str(), record.IP.c_str(), joined(report.changes).c_str(),
                        verdict.c_str());
        else
            std::printf("Configured %s (%s)%s.\n", printer.c_str(), joined(report.changes).c_str(), verdict.c_str());
        return report.asAsked.value_or(true) && report.answeredThere.value_or(true) ? 0 : 1;
    } catch (const net::NetworkError& error) {
        std::fprintf(stderr, "%s\n", forTerminal(error.what()).c_str());
        return 1;
    }
}

} // namespace receiptnet::cli
