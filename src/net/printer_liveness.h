// SPDX-License-Identifier: Apache-2.0
#pragma once

// Whether a printer is still there while its job waits: told from what the
// system's TCP knows of the connection, not from bytes moving, since a
// printer that reads slowly may keep its window closed for minutes.

#include <chrono>
#include <optional>

namespace receiptnet::net {

/// What a print connection's TCP tells of the printer at one look.
struct ConnectionLook {
    /// Since the printer last acknowledged anything, its answers to window
    /// probes included.
    std::chrono::milliseconds sinceAck{0};
    /// Something sent to the printer, data or a window probe, awaits its answer.
    bool answerOwed = false;
};

/// The system's view of a connected TCP socket's peer; nullopt when the
/// system cannot tell.
std::optional<ConnectionLook> lookAtConnection(int fd);

/// The latest instant the printer is known to have been there, given the
/// previous one and a look taken at now.
std::chrono::steady_clock::time_point lastHeardFrom(const ConnectionLook& look,
                                                    std::chrono::steady_clock::time_point previous,
                                                    std::chrono::steady_clock::time_point now);

/// Asks the system to probe a closed window of the connection at least every
/// spacing (within the 1 s to 2 min it accepts); silently left to the
/// system's own spacing where it cannot be asked.
void capProbeSpacing(int fd, std::chrono::milliseconds spacing);

} // namespace receiptnet::net
