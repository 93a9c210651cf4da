// SPDX-License-Identifier: Apache-2.0
#pragma once

// What OK of the configuration dialog makes of the edited settings: one set
// datagram per group that differs from the printer's record. The command
// line and roll-out plans build their changes here too, so all refuse the
// same edits; each words the refusal in its own language.

#include "protocol/datagram_builder.h"
#include "protocol/field_codec.h"
#include "protocol/ip_flags.h"
#include "registry/printer_info.h"
#include "registry/printer_settings.h"
#include "text/byte_string.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace receiptnet::protocol {

/// The fields whose content can stop OK.
enum class RefusedField { IPAddress, SubnetMask, Gateway, MACAddress };

/// What stops OK in the field.
enum class RefusalReason {
    UnreadableAddress, // not four dotted numbers, as the C library reads them
    UnknownMAC,        // no 12 hexadecimal digits to address the TCP/IP set to
};

/// Why no change can be built: which field and what is wrong with it.
struct ChangesRefused {
    RefusedField field;
    RefusalReason reason;

    friend bool operator==(const ChangesRefused&, const ChangesRefused&) = default;
};

/// The set datagrams, in the order Location, Administrator, TCP/IP, each
/// present only when its group differs from the record.
using ChangeList = std::vector<SettingChange>;

/// The settings a person asked to change (from the command line, a plan's
/// row); those not given keep the printer's values.
struct SettingEdits {
    std::optional<ByteString> location{}; // Windows-1252, as the printer will store it
    std::optional<ByteString> administrator{};
    std::optional<bool> dhcp{}; // check marks
    std::optional<bool> apipa{};
    std::optional<bool> ping{};
    std::optional<std::string> address{}; // dotted, as typed
    std::optional<std::string> mask{};
    std::optional<std::string> gateway{};
};

/// The record's settings with the edits in their place, as the dialog's OK
/// would take them: the flags made from the check marks the dialog shows for
/// the record, with the marks given in their place.
PrinterSettings editedSettings(const TPrinterInfo& record, const SettingEdits& edits);

/// What edits make of a printer, decided before anything is sent.
struct ConfigurationPlan {
    PrinterSettings edited{};              // what the printer is to hold
    ChangeList changes{};                  // what is sent for it
    std::optional<std::string> newAddress; // the fixed address a TCP/IP set gives, dotted, when not the one it answers at
};

/// The one way edits become a configuration, whichever front end took them:
/// the edited settings, the changes and the move, or why none can be sent.
/// A move is only where a TCP/IP set is sent: a printer keeps whatever
/// address it answers at, even when its settings name another (a move whose
/// end was never heard), until a set gives it one.
std::variant<ConfigurationPlan, ChangesRefused> planConfiguration(const TPrinterInfo& printer,
                                                                  const SettingEdits& edits);

/// Compares the edits with the record as it is now and builds the changes,
/// or refuses: an address, mask or gateway that cannot be read would send
/// the parser's failure value, and a TCP/IP set for a printer without a
/// 12-digit MAC address would reach the wrong printer or none. The edited
/// addresses are the dotted texts as typed; the edited flags are those the
/// check marks make (composeIpFlags), and a TCP/IP set carries them as the
/// marks read them (ipFlagMarks).
/// planConfiguration's step from edited settings to changes.
std::variant<ChangeList, ChangesRefused> buildChanges(const TPrinterInfo& printer, const PrinterSettings& edited);

} // namespace receiptnet::protocol
