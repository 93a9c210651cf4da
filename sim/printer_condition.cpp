// SPDX-License-Identifier: Apache-2.0
#include "sim/printer_condition.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace receiptnet::sim {
namespace {

// One table entry pairs a word with the flag it sets. Parsing and printing both walk the same
// table, and its order is the order in which conditionWords writes the flags.
struct SwitchWord {
    std::string_view word;
    bool PrinterCondition::*flag;
};

constexpr std::array<SwitchWord, 9> kSwitchWords{{
    {"cover-open", &PrinterCondition::coverOpen},
    {"offline", &PrinterCondition::offline},
    {"feeding", &PrinterCondition::feedingByButton},
    {"drawer-high", &PrinterCondition::drawerPinHigh},
    {"cutter-error", &PrinterCondition::autoCutterError},
    {"unrecoverable-error", &PrinterCondition::unrecoverableError},
    {"recoverable-error", &PrinterCondition::autoRecoverableError},
    {"waiting-recovery", &PrinterCondition::waitingForRecovery},
    {"status-silent", &PrinterCondition::statusSilent},
}};

constexpr std::string_view kClearWord = "ready";
constexpr std::string_view kPaperWord = "paper=";
constexpr std::string_view kSilentAfterWord = "silent-after=";
// The index of each value is the Paper enumerator it stands for (Ok 0, NearEnd 1, Out 2).
// Paper(value) and the reverse lookup rely on this order.
constexpr std::array<std::string_view, 3> kPaperValues{"ok", "near-end", "out"};

} // namespace

printing::RealTimeStatus realTimeStatus(const PrinterCondition& c)
{
    printing::RealTimeStatus status;
    status.drawerPinHigh = c.drawerPinHigh;
    status.waitingForRecovery = c.waitingForRecovery;
    status.coverOpen = c.coverOpen;
    status.feedingByButton = c.feedingByButton;
    status.paperEndStop = c.paper == Paper::Out;
    status.autoCutterError = c.autoCutterError;
    status.unrecoverableError = c.unrecoverableError;
    status.autoRecoverableError = c.autoRecoverableError;
    // Any one of the three errors raises the shared error bit.
    status.errorOccurred = c.autoCutterError || c.unrecoverableError || c.autoRecoverableError;
    // The near-end sensor sits before the end sensor on the paper's way: a
    // roll that is out has passed it too.
    status.paperNearEnd = c.paper != Paper::Ok;
    status.paperOut = c.paper == Paper::Out;
    // A near-end roll alone stays on line. Paper Out, for example, sets paperEndStop, paperNearEnd
    // and paperOut, and with them offline.
    status.offline = c.offline || c.coverOpen || c.feedingByButton || status.paperEndStop || status.errorOccurred
                     || c.waitingForRecovery;
    return status;
}

// Words are taken left to right and each one sets its part, so a later word wins. For example,
// "paper=out paper=ok" ends with Paper::Ok. "ready" sets nothing, so "ready cover-open" still
// opens the cover. Empty or blank input gives the all-clear default.
PrinterCondition parseCondition(std::string_view words)
{
    PrinterCondition condition;
    while (!words.empty()) {
        const std::size_t start = words.find_first_not_of(" \t");
        if (start == std::string_view::npos)
            break;
        words.remove_prefix(start);
        const std::string_view word = words.substr(0, words.find_first_of(" \t"));
        words.remove_prefix(word.size());
        bool known = word == kClearWord;
        for (const SwitchWord& entry : kSwitchWords)
            if (word == entry.word)
                known = condition.*entry.flag = true;
        if (word.starts_with(kSilentAfterWord)) {
            const std::string_view digits = word.substr(kSilentAfterWord.size());
            std::size_t count = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
            // An empty count, a trailing non-digit ("3x") or a value too large for size_t leaves
            // the word unknown, so it throws below.
            if (!digits.empty() && error == std::errc{} && end == digits.data() + digits.size()) {
                condition.answersBeforeSilence = count;
                known = true;
            }
        }
        for (std::size_t value = 0; value < kPaperValues.size(); ++value)
            if (word.starts_with(kPaperWord) && word.substr(kPaperWord.size()) == kPaperValues[value]) {
                condition.paper = Paper(value);
                known = true;
            }
        if (!known)
            throw std::invalid_argument("unknown printer state \"" + std::string(word) + "\"");
    }
    return condition;
}

std::string conditionWords(const PrinterCondition& condition)
{
    std::string out;
    // Paper comes first, then the flags in table order, then silent-after. A count of 0 is still
    // written, since only an empty optional is left out. parseCondition reads the result back to
    // an equal condition.
    if (condition.paper != Paper::Ok)
        out = std::string(kPaperWord) + std::string(kPaperValues[std::size_t(condition.paper)]);
    for (const SwitchWord& entry : kSwitchWords)
        if (condition.*entry.flag)
            out += (out.empty() ? "" : " ") + std::string(entry.word);
    if (condition.answersBeforeSilence)
        out += (out.empty() ? "" : " ") + std::string(kSilentAfterWord) + std::to_string(*condition.answersBeforeSilence);
    return out.empty() ? std::string(kClearWord) : out;
}

} // namespace receiptnet::sim
