// SPDX-License-Identifier: Apache-2.0
#include "net/printer_liveness.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>

// A printer draining its receive buffer slowly advertises a zero window and
// the system probes it. The probes back off, doubling from the round trip's
// timeout up to two minutes, and an answer does not reset the backoff: after
// half a minute of closed window a live printer is asked, and so answers,
// only every 51 s, then 102 s, then 120 s. Judged by the time since its last
// acknowledgement alone, it would be taken for gone in any patience shorter
// than two minutes. So the judgement is by what was asked of it: a printer
// that owes no answer (nothing in flight, every probe answered) is there
// now; one that owes an answer has been silent since the later of its last
// acknowledgement and the last look at which it owed none. A printer is
// thus failed a patience after the first thing it leaves unanswered. How soon
// that comes after it vanishes depends on the probe spacing, which is capped
// where the system lets it be (Linux 6.15 on); elsewhere it can take up to
// the two minutes of the system's backoff. A Linux peer also leaves probes
// unanswered that come within half a second of its previous answer (its
// rate limit on out-of-window segments); the next, later probe is answered,
// so such a gap lasts about a second.

#ifndef TCP_RTO_MAX_MS
#define TCP_RTO_MAX_MS 44 // Linux 6.15's, for older headers
#endif

namespace receiptnet::net {
namespace {

constexpr std::chrono::milliseconds kShortestProbeCap{1000};
constexpr std::chrono::milliseconds kLongestProbeCap{120000};

} // namespace

std::optional<ConnectionLook> lookAtConnection(int fd)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) < 0)
        return std::nullopt;
    return ConnectionLook{std::chrono::milliseconds(info.tcpi_last_ack_recv),
                          info.tcpi_unacked > 0 || info.tcpi_probes > 0};
}

std::chrono::steady_clock::time_point lastHeardFrom(const ConnectionLook& look,
                                                    std::chrono::steady_clock::time_point previous,
                                                    std::chrono::steady_clock::time_point now)
{
    if (!look.answerOwed)
        return now;
    return std::max(previous, now - look.sinceAck);
}

void capProbeSpacing(int fd, std::chrono::milliseconds spacing)
{
    const int milliseconds = int(std::clamp(spacing, kShortestProbeCap, kLongestProbeCap).count());
    // Refused by systems before 6.15; their own spacing then holds.
    ::setsockopt(fd, IPPROTO_TCP, TCP_RTO_MAX_MS, &milliseconds, sizeof milliseconds);
}

} // namespace receiptnet::net
