// SPDX-License-Identifier: Apache-2.0
#include "refusal_words.h"

#include "protocol/reply_effects.h"

#include <cstdio>

namespace receiptnet::cli {
namespace {

// Names each setting as the refusal sentences use it; an enum value outside these cases yields an
// empty name.
std::string settingName(protocol::RefusedField field)
{
    switch (field) {
    case protocol::RefusedField::IPAddress: return "the address";
    case protocol::RefusedField::SubnetMask: return "the subnet mask";
    case protocol::RefusedField::Gateway: return "the gateway";
    case protocol::RefusedField::MACAddress: return "the MAC address";
    }
    return {};
}

} // namespace

std::string refusalWords(const protocol::ChangesRefused& refused)
{
    // Each reason gets one full sentence. A reason outside the two cases returns an empty text.
    switch (refused.reason) {
    case protocol::RefusalReason::UnreadableAddress:
        // The text itself is not repeated: an option has no length limit.
        return settingName(refused.field)
               + " cannot be read as an IPv4 address: four numbers separated by dots, for example 192.168.1.50";
    case protocol::RefusalReason::UnknownMAC:
        return "the printer's MAC address is not known: without its 12 hexadecimal digits its TCP/IP settings "
               "cannot be addressed to it";
    }
    return {};
}

std::string textRefusalWords(const protocol::TextRefused& refused)
{
    switch (refused.reason) {
    case protocol::TextFault::NotWindows1252:
        return "holds \"" + refused.character + "\", a character the printer cannot store (Windows-1252)";
    case protocol::TextFault::ControlCharacter: {
        char code[8];
        // Prints the first byte as two hex digits, for example 0x1B. The cast through unsigned
        // char keeps a byte above 0x7F from being sign-extended. The code takes it that character
        // holds at least one byte.
        std::snprintf(code, sizeof code, "0x%02X", unsigned(static_cast<unsigned char>(refused.character.front())));
        return std::string("holds the control character ") + code + ", which the printer would not keep as text";
    }
    case protocol::TextFault::TooLong:
        return "is " + std::to_string(refused.length) + " bytes long; the printer stores "
               + std::to_string(protocol::kLongestPrinterText) + " at most";
    }
    return {};
}

void printRefusals(const discovery::RefusalTally& tally)
{
    // Adds a count only when it is above one: 1 adds nothing, and 3 adds ", 3 times".
    const auto times = [](std::uint64_t count) {
        return count > 1 ? ", " + std::to_string(count) + " times" : std::string();
    };
    // Prints one line per sender the tally kept, with that sender's own count.
    for (const auto& sender : tally.senders())
        std::fprintf(stderr, "%s from %s%s\n", protocol::kProtocolErrorMessage.data(), sender.address.c_str(),
                     times(sender.refusals).c_str());
    // Refusals the tally did not credit to a listed sender are reported together on one line.
    if (tally.otherRefusals() > 0)
        std::fprintf(stderr, "%s from further addresses%s\n", protocol::kProtocolErrorMessage.data(),
                     times(tally.otherRefusals()).c_str());
}

} // namespace receiptnet::cli
