// SPDX-License-Identifier: Apache-2.0
#include "status_columns.h"

#include "command_line.h"
#include "json_lines.h"
#include "printer_listing.h"

#include <cstdio>
#include <iterator>

namespace receiptnet::cli {
namespace {

// Pairs a flag, as a pointer to a member of RealTimeStatus, with the words that name it. Both the
// verdict and the per-bit lines read the flags through this table.
struct StatusWords {
    bool printing::RealTimeStatus::*flag;
    const char* words;
};

// In the order of printing::kStatusBits.
constexpr StatusWords kStatusWords[] = {
    {&printing::RealTimeStatus::drawerPinHigh, "drawer kick-out connector pin 3 high"},
    {&printing::RealTimeStatus::offline, "off-line"},
    {&printing::RealTimeStatus::waitingForRecovery, "waiting for on-line recovery"},
    {&printing::RealTimeStatus::coverOpen, "cover open"},
    {&printing::RealTimeStatus::feedingByButton, "paper being fed by the feed button"},
    {&printing::RealTimeStatus::paperEndStop, "printing stopped at the paper end"},
    {&printing::RealTimeStatus::errorOccurred, "error"},
    {&printing::RealTimeStatus::autoCutterError, "auto-cutter error"},
    {&printing::RealTimeStatus::unrecoverableError, "unrecoverable error"},
    {&printing::RealTimeStatus::autoRecoverableError, "automatically recoverable error"},
    {&printing::RealTimeStatus::paperNearEnd, "paper near its end"},
    {&printing::RealTimeStatus::paperOut, "paper out"},
};
// Checks only that the two tables are the same length; their order must still be kept by hand.
static_assert(std::size(kStatusWords) == printing::kStatusBits.size());

// A socket error's two lines (number, then text) as one, for a row.
std::string failureLine(const std::string& failure)
{
    // Replaces each line feed with ": ", so a failure such as "10061\nrefused" becomes "10061:
    // refused". The search resumes at the replacement, which holds no line feed.
    std::string line = forTerminal(failure);
    for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at))
        line.replace(at, 1, ": ");
    return line;
}

bool answeredAll(const net::StatusOutcome& outcome)
{
    // A status counts only when the printer was reached and every one of the kStatusRequests
    // requests was answered.
    return outcome.reached && outcome.enquiry.answered == printing::kStatusRequests;
}

} // namespace

std::string statusVerdict(const net::StatusOutcome& outcome, double waitSeconds)
{
    if (!outcome.reached)
        return "not reached (" + failureLine(outcome.failure) + ")";
    const net::StatusEnquiry& enquiry = outcome.enquiry;
    // Bytes that arrived before any request are checked before the count, so such a printer is
    // never reported as ready or as cannot print.
    if (enquiry.answersUnasked)
        return "does not answer status requests: it sent answer-shaped bytes before being asked";
    // The request number is the answered count plus one, so when one answer came back the text
    // names request 2, the first one left unanswered.
    if (enquiry.answered < printing::kStatusRequests) {
        char words[160];
        std::snprintf(words, sizeof words,
                      "took the connection but did not answer the status request DLE EOT %d within %g s: "
                      "it does not answer status requests",
                      enquiry.answered + 1, waitSeconds);
        return words;
    }
    // The flags that are set are listed in the table's order, after the verdict, as in "cannot
    // print (cover open, paper out)".
    std::string set;
    for (const StatusWords& entry : kStatusWords)
        if (enquiry.status.*entry.flag)
            set += std::string(set.empty() ? "" : ", ") + entry.words;
    const std::string verdict = enquiry.status.readyToPrint() ? "ready to print" : "cannot print";
    return verdict + (set.empty() ? "" : " (" + set + ")");
}

std::string statusBitLines(const net::StatusOutcome& outcome)
{
    std::string lines;
    for (const StatusWords& entry : kStatusWords) {
        char line[80];
        // %-38s pads the words to 38 columns, so that the yes/no answers line up in one column.
        std::snprintf(line, sizeof line, "  %-38s %s\n", entry.words, outcome.enquiry.status.*entry.flag ? "yes" : "no");
        lines += line;
    }
    return lines;
}

QJsonObject statusJson(const net::StatusOutcome& outcome)
{
    // Keys build up by stage: an unreached printer gets reached and statusFailure; a printer that
    // answered only part gets answered and answeredRequests; a full answer gets ready and one key
    // per status bit.
    QJsonObject out{{"reached", outcome.reached}};
    if (!outcome.reached) {
        out["statusFailure"] = QString::fromStdString(failureLine(outcome.failure));
        return out;
    }
    const bool answered = answeredAll(outcome);
    out["answered"] = answered;
    if (!answered) {
        out["answeredRequests"] = outcome.enquiry.answered;
        if (outcome.enquiry.answersUnasked)
            out["answersUnasked"] = true;
        return out;
    }
    out["ready"] = outcome.enquiry.status.readyToPrint();
    for (const printing::StatusBit& bit : printing::kStatusBits)
        out[jsonKey(bit.name)] = outcome.enquiry.status.*bit.flag;
    return out;
}

std::string statusCsvHeader()
{
    // The column order must match statusCsvCells exactly: reached, answered, ready, the bits in
    // kStatusBits order, then statusFailure.
    std::string out = ",reached,answered,ready";
    for (const printing::StatusBit& bit : printing::kStatusBits)
        out += "," + std::string(bit.name);
    return out + ",statusFailure";
}

std::string statusCsvCells(const net::StatusOutcome& outcome)
{
    const auto flag = [](bool on) { return std::string(on ? ",true" : ",false"); };
    const bool answered = answeredAll(outcome);
    std::string out = flag(outcome.reached) + flag(answered);
    // Without a full answer the ready cell and every bit cell are left empty, so each row keeps as
    // many columns as the header.
    out += answered ? flag(outcome.enquiry.status.readyToPrint()) : ",";
    for (const printing::StatusBit& bit : printing::kStatusBits)
        out += answered ? flag(outcome.enquiry.status.*bit.flag) : ",";
    // The failure text is filled in only for an unreached printer, quoted by csvField when it
    // needs quotes.
    return out + "," + csvField(outcome.reached ? std::string() : failureLine(outcome.failure));
}

int statusExitCode(const std::vector<net::StatusOutcome>& outcomes)
{
    // One outcome without a full answer returns kStatusUnreachable at once, ahead of any
    // cannot-print result. A not-ready printer lowers the result to kStatusCannotPrint. An empty
    // list gives kStatusReady.
    int code = kStatusReady;
    for (const net::StatusOutcome& outcome : outcomes) {
        if (!answeredAll(outcome))
            return kStatusUnreachable;
        if (!outcome.enquiry.status.readyToPrint())
            code = kStatusCannotPrint;
    }
    return code;
}

} // namespace receiptnet::cli
