// SPDX-License-Identifier: Apache-2.0
#include "exchange_words.h"

namespace receiptnet::cli {

// TcpIp breaks out of the switch to the shared return below, which also catches any value outside
// the three named cases.
std::string groupName(SettingGroup group)
{
    switch (group) {
    case SettingGroup::Location: return "Location";
    case SettingGroup::Administrator: return "Administrator";
    case SettingGroup::TcpIp: break;
    }
    return "TCP/IP";
}

// What the exchange waits for, in words.
std::string awaitedInWords(const protocol::ConfigurationProgress& progress)
{
    // When ChangeReply is awaited, progress.change must hold a group, since that case dereferences
    // it.
    switch (progress.awaited) {
    case protocol::Awaited::ModeDatagram: return "the mode datagram (reply to the configuration mode query)";
    case protocol::Awaited::FirstModeSetReply: return "the acknowledgement of the first mode set";
    case protocol::Awaited::SecondModeSetReply: return "the acknowledgement of the second mode set";
    case protocol::Awaited::ThirdModeSetReply: return "the acknowledgement of the third mode set";
    case protocol::Awaited::ChangeReply: return "the acknowledgement of the " + groupName(*progress.change) + " set";
    case protocol::Awaited::ClosingModeSetReply: return "the acknowledgement of the closing mode set";
    // Nothing, and any value not listed, ends at the final return.
    case protocol::Awaited::Nothing: break;
    }
    return "the end of the exchange";
}

} // namespace receiptnet::cli
