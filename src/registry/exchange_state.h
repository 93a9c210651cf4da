// SPDX-License-Identifier: Apache-2.0
#pragma once

// The configuration exchange's state as a printer's record holds it. The
// exchange itself (what each step sends, awaits and stores) is the
// protocol's; the record only keeps where it stands, so that several
// printers can be configured at once.

#include "text/byte_string.h"

namespace receiptnet {

/// The group of settings one set datagram changes.
enum class SettingGroup { Location, Administrator, TcpIp };

/// One set datagram of an exchange, with the group it changes, so that
/// nobody has to read the datagram back to tell what it sets.
struct SettingChange {
    SettingGroup group;
    ByteString datagram;

    friend bool operator==(const SettingChange&, const SettingChange&) = default;
};

/// The printer's reply the exchange waits for next.
enum class Awaited {
    Nothing,            // no sequence started, or it is over
    ModeDatagram,       // the "q" reply to the cmdConfigMode query
    FirstModeSetReply,  // an "s" cmdConfigMode reply, to the first mode set
    SecondModeSetReply, // ... to the second
    ThirdModeSetReply,  // ... to the third
    ChangeReply,        // the "s" reply to the change last sent
    ClosingModeSetReply,
};

/// Whether a printer that took new TCP/IP settings has been heard at the
/// address they give.
enum class MoveCheck {
    None,     // no check asked for
    Asked,    // the TCP/IP query has gone there
    Answered, // the printer answered it from there, naming itself by its MAC
};

} // namespace receiptnet
