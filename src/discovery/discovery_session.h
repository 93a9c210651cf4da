// SPDX-License-Identifier: Apache-2.0
#pragma once

// Discovery as the command line runs it, free of sockets and clocks: the
// caller hands in the time and every datagram that arrives, and sends what
// the session returns. On top of the reply handler's chain it repeats the
// probe, asks again for a link of a chain that got no answer, probes unicast
// targets at a bounded rate, and tells when the list is complete.

#include "discovery/address_range.h"
#include "discovery/loss_estimate.h"
#include "discovery/refusal_tally.h"
#include "discovery/send_pacer.h"
#include "protocol/reply_effects.h"
#include "registry/printer_registry.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <queue>
#include <span>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace receiptnet::discovery {

using namespace std::chrono_literals;

/// How long a pass may last unless told otherwise: enough for a thousand
/// printers that lose a tenth of their datagrams each way to all be heard
/// and read whole, with room to spare on a busy computer.
inline constexpr std::chrono::milliseconds kDefaultBound = 5000ms;

/// How a pass of discovery is run.
struct DiscoveryPlan {
    bool broadcast = true;             // probe 255.255.255.255
    std::vector<AddressRange> targets; // probe each of these addresses by unicast
    double targetsPerSecond = 1000;    // the unicast probes' rate
    // The first probe rounds, at these times after the pass starts; later
    // rounds follow laterRoundsEvery apart. Later rounds probe again only
    // the targets that have not answered yet.
    std::vector<std::chrono::milliseconds> probeRounds{0ms, 250ms, 750ms};
    std::chrono::milliseconds laterRoundsEvery = 500ms;
    // The chance, for a printer that answers at all, that every probe round
    // or its answer is lost, and that a link of its chain stays unanswered
    // after every try, is kept below this. How many rounds and tries that
    // takes follows from the share of exchanges the pass has seen lost: with
    // a tenth lost each way (one exchange in five fails) seven rounds, with
    // a fifth (one in three) twelve; on a clean network two. Rounds also go
    // on while they still find printers: one more follows any round that did.
    double missChance = 1e-5;
    // A link of a chain that got no answer is asked for again after
    // resendAfter; it is given up after at least resends + 1 tries, more
    // when missChance asks for them.
    std::chrono::milliseconds resendAfter = 150ms;
    int resends = 8;
    // At most this many chain queries await their answer at once; further
    // chains wait their turn. Ten thousand printers asked at once answer in
    // a flood that outlasts resendAfter on a busy computer: every query
    // would be asked again, the flood would double, and the loss it causes
    // would ask for yet more rounds and tries.
    std::size_t mostAwaited = 1000;
    // The pass ends once every chain is complete or given up and nothing
    // new came for this long, and at the latest after bound.
    std::chrono::milliseconds quiet = 300ms;
    std::chrono::milliseconds bound = kDefaultBound;
    // A printer that answers between passes is stored either way; with this
    // set its chain is walked too, one query after each reply, with no
    // resend: the window keeps listening after its search, so a printer that
    // answers late still fills its row.
    bool followStragglers = false;
};

/// How far a printer's chain got in the latest pass that reached it.
enum class ChainState {
    NotStarted, // heard, but no identity reply started a chain yet
    Running,
    Complete,
    GivenUp, // a link stayed unanswered after every resend
};

class DiscoverySession {
public:
    /// The registry outlives the session. The plan's rate must be positive.
    DiscoverySession(PrinterRegistry& registry, DiscoveryPlan plan);

    /// Begins a pass at now: a new round of probes, and every printer's chain
    /// walked again from its identity reply. Returns what to send at once.
    std::vector<protocol::OutgoingDatagram> startPass(Time now);

    /// Runs one received datagram through the reply handler against the
    /// registry. The chain's next query is sent only when the reply advances
    /// a chain of this pass: a duplicate, a late answer or the identity reply
    /// to a repeated probe is stored but asks for nothing more.
    protocol::ReplyEffects onDatagram(Time now, std::span<const std::uint8_t> datagram, std::string_view sender,
                                      std::string_view localAddress);

    /// What is due by now: probe rounds, paced target probes, resent queries.
    /// While repliesWaiting (datagrams have arrived that onDatagram has not
    /// been given yet), no query is resent and no probe round goes out: the
    /// answers may be among them, and with thousands of printers, probing
    /// again what our own backlog delays would only make the backlog grow
    /// (and make the network look lossier than it is).
    std::vector<protocol::OutgoingDatagram> onTimer(Time now, bool repliesWaiting = false);

    /// Our own receive path (socket or queue) has dropped replies for want
    /// of room, by now. What went unanswered meanwhile may have been
    /// answered: it is asked again, but the load we made ourselves is not
    /// counted as the network's loss, which would ask for more rounds and
    /// tries and so more load.
    void ownDropsSeen(Time now) { ownDropAt_ = now; }

    /// When onTimer next has something to do, or the pass may end.
    Time nextWake() const;

    /// The pass has ended: complete and quiet, or out of time. Nothing more
    /// is sent for it.
    bool passOver(Time now) const;

    /// The rows that answered in this pass, in the order they first did.
    const std::vector<std::size_t>& heardRows() const { return heardRows_; }

    /// How far a row's chain got in the latest pass that reached it.
    ChainState chainState(std::size_t row) const;

    /// The refusals heard since the last call, by sender; those that come
    /// between passes count with the pass that follows.
    RefusalTally takeRefusals() { return std::exchange(refusals_, RefusalTally{}); }

private:
    struct Chain {
        unsigned pass = 0;      // the pass the chain last started in; 0: none yet
        unsigned heardPass = 0; // the pass the printer last answered in
        ChainState state = ChainState::NotStarted;
        protocol::Command awaiting{};
        int tries = 0;           // of the link awaited
        int excused = 0;         // ...that went unanswered while our own receive path dropped replies
        Time sentAt{};           // its latest try
        bool holdsTurn = false;  // a query of it awaits its answer (see DiscoveryPlan::mostAwaited)
        std::size_t heardRound = 0; // probe rounds sent when it last answered one
        std::uint64_t sends = 0; // counts the queries sent, so stale deadlines are known
    };
    struct Deadline {
        Time at;
        std::size_t row;
        std::uint64_t send;
        bool operator>(const Deadline& other) const { return at > other.at; }
    };
    struct Sweep {
        std::size_t roundsWanted = 0; // probe rounds that have come due
        std::size_t round = 0;        // the round being swept
        std::size_t range = 0;        // position in plan_.targets
        std::uint64_t offset = 0;     // position in that range
        bool firstDone = false;       // every target has been probed once
    };

    void ask(Time now, std::size_t row, const protocol::Command& query, std::string_view address,
             std::vector<protocol::OutgoingDatagram>& out);
    void await(Time now, std::size_t row);
    void settle(Time now, Chain& chain, ChainState state, std::vector<protocol::OutgoingDatagram>& out);
    void giveTurns(Time now, std::vector<protocol::OutgoingDatagram>& out);
    void sendDueRounds(Time now, bool repliesWaiting, std::vector<protocol::OutgoingDatagram>& out);
    void sendPacedTargets(Time now, std::vector<protocol::OutgoingDatagram>& out);
    void resendDue(Time now, bool repliesWaiting, std::vector<protocol::OutgoingDatagram>& out);
    void countProbeAnswer(Chain& chain, bool firstHeard);
    void closeRound();
    bool roundWanted() const;
    bool sweeping() const;
    bool settling() const;
    std::optional<Time> nextRoundAt() const;

    PrinterRegistry& registry_;
    DiscoveryPlan plan_;
    std::vector<Chain> chains_; // by registry row
    std::priority_queue<Deadline, std::vector<Deadline>, std::greater<>> deadlines_;

    unsigned pass_ = 0;
    Time passStart_{};
    Time lastNews_{};
    std::size_t nextRound_ = 0; // probe rounds sent
    Time lastRoundAt_{};
    Time roundHeldUntil_{}; // replies waiting to be read hold the next round back
    bool extraRoundWanted_ = false;
    // Exchanges lost: queries, and known printers that did not answer a
    // broadcast round (on Wi-Fi broadcasts lose more than unicasts, which
    // the radio acknowledges and repeats).
    LossEstimate queryLoss_;
    LossEstimate roundLoss_;
    std::size_t roundExpected_ = 0; // printers heard before the latest round went out
    std::size_t roundAnswered_ = 0; // ...and how many of them answered it
    std::size_t running_ = 0;
    std::size_t awaited_ = 0;         // chains holding a turn
    std::deque<std::size_t> waiting_; // rows of running chains waiting for a turn, at most one entry each
    Time ownDropAt_ = Time::min();
    std::vector<std::size_t> heardRows_;
    std::unordered_set<std::uint32_t> heardAddresses_; // senders of this pass, so later rounds skip them
    Sweep sweep_;
    SendPacer pacer_;
    RefusalTally refusals_;
};

} // namespace receiptnet::discovery
