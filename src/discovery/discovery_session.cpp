// SPDX-License-Identifier: Apache-2.0
#include "discovery/discovery_session.h"

#include "protocol/datagram_builder.h"
#include "protocol/reply_handler.h"
#include "text/ipv4_text.h"

#include <algorithm>

namespace receiptnet::discovery {
namespace {

// How soon a round held back by replies waiting to be read looks again.
constexpr std::chrono::milliseconds kBacklogLook{10};

} // namespace

DiscoverySession::DiscoverySession(PrinterRegistry& registry, DiscoveryPlan plan)
    : registry_(registry)
    , plan_(std::move(plan))
    , pacer_(plan_.targetsPerSecond, Time{})
{
}

std::vector<protocol::OutgoingDatagram> DiscoverySession::startPass(Time now)
{
    ++pass_;
    passStart_ = now;
    lastNews_ = now;
    nextRound_ = 0;
    roundHeldUntil_ = now;
    extraRoundWanted_ = false;
    queryLoss_ = {};
    roundLoss_ = {};
    roundExpected_ = 0;
    roundAnswered_ = 0;
    running_ = 0;
    awaited_ = 0;
    waiting_.clear();
    for (Chain& chain : chains_)
        chain.holdsTurn = false;
    heardRows_.clear();
    heardAddresses_.clear();
    deadlines_ = {};
    sweep_ = {};
    sweep_.firstDone = plan_.targets.empty();
    pacer_ = SendPacer(plan_.targetsPerSecond, now);
    return onTimer(now);
}

protocol::ReplyEffects DiscoverySession::onDatagram(Time now, std::span<const std::uint8_t> datagram,
                                                    std::string_view sender, std::string_view localAddress)
{
    // In a pass the chain's next query is ours to send: each chain is walked
    // once a pass, and what was lost is asked for again here. Between passes
    // a straggler's chain is followed by the handler alone, or not at all.
    const bool betweenPasses = pass_ == 0 || passOver(now);
    const auto followUp = betweenPasses && plan_.followStragglers ? protocol::ChainFollowUp::Send
                                                                  : protocol::ChainFollowUp::LeaveToCaller;
    protocol::ReplyEffects effects = protocol::handleReply(registry_, datagram, sender, localAddress, followUp);
    if (effects.protocolError)
        refusals_.add(sender);
    if (!effects.changedRow)
        return effects;
    const std::size_t row = *effects.changedRow;
    if (chains_.size() <= row)
        chains_.resize(row + 1);
    Chain& chain = chains_[row];
    if (betweenPasses)
        return effects;
    if (effects.rowAdded)
        lastNews_ = now;
    const bool firstHeard = chain.heardPass != pass_;
    if (firstHeard) {
        chain.heardPass = pass_;
        extraRoundWanted_ = nextRound_ > 0;
        heardRows_.push_back(row);
        if (const auto address = ipv4::parse(sender))
            heardAddresses_.insert(ipv4::hostOrder(*address));
    }

    if (!effects.chainLink)
        return effects;
    const protocol::ChainLink& link = *effects.chainLink;
    const bool probeAnswer = link.answers == protocol::cmdIdentity;
    if (probeAnswer)
        countProbeAnswer(chain, firstHeard);
    const bool startsChain = probeAnswer && (chain.pass != pass_ || chain.state == ChainState::GivenUp);
    // A chain waiting for its turn has asked nothing yet: a reply to what it
    // will ask is someone else's (an earlier pass's straggler, say).
    const bool answersAwaited = chain.pass == pass_ && chain.state == ChainState::Running && chain.holdsTurn
                                && link.answers == chain.awaiting;
    if (!startsChain && !answersAwaited)
        return effects;
    lastNews_ = now;
    // Counted once answered, with the tries it took: a printer that never
    // answers one query says nothing about the network, and must not make
    // every other printer be asked thirty times.
    if (answersAwaited) {
        queryLoss_.unanswered(static_cast<std::uint64_t>(chain.tries - 1 - chain.excused));
        queryLoss_.answered();
    }
    if (startsChain) {
        chain.pass = pass_;
        chain.state = ChainState::Running;
        ++running_;
    }
    if (!link.next) {
        settle(now, chain, ChainState::Complete, effects.sends);
        return effects;
    }
    ask(now, row, *link.next, sender, effects.sends);
    return effects;
}

// A printer heard before a broadcast round went out should answer it: one
// that does not shows the round's loss. Answers are counted against the
// latest round sent, which holds while no round goes out before the
// answers to the one before have been read.
void DiscoverySession::countProbeAnswer(Chain& chain, bool firstHeard)
{
    const bool counted = !firstHeard && chain.heardRound != nextRound_;
    chain.heardRound = nextRound_;
    if (counted && nextRound_ > 0)
        ++roundAnswered_;
}

void DiscoverySession::closeRound()
{
    // Unicast rounds skip the targets that answered, and printers behind a
    // router never hear the broadcast: only broadcast alone says what a
    // round loses.
    if (!plan_.broadcast || !plan_.targets.empty())
        return;
    // Answers our own receive path may have dropped tell nothing of the
    // network.
    const bool judged = ownDropAt_ < lastRoundAt_;
    const std::size_t answered = std::min(roundAnswered_, roundExpected_);
    if (judged) {
        roundLoss_.answered(answered);
        roundLoss_.unanswered(roundExpected_ - answered);
    }
    roundExpected_ = heardRows_.size();
    roundAnswered_ = 0;
}

// The chain's next link: asked at once when the chain holds a turn or one
// is free, else when one frees up.
void DiscoverySession::ask(Time now, std::size_t row, const protocol::Command& query, std::string_view address,
                           std::vector<protocol::OutgoingDatagram>& out)
{
    Chain& chain = chains_[row];
    chain.awaiting = query;
    chain.tries = 0;
    chain.excused = 0;
    if (!chain.holdsTurn && awaited_ >= plan_.mostAwaited) {
        waiting_.push_back(row);
        return;
    }
    if (!chain.holdsTurn) {
        chain.holdsTurn = true;
        ++awaited_;
    }
    out.push_back({protocol::BuildQuery(query), std::string(address)});
    await(now, row);
}

void DiscoverySession::await(Time now, std::size_t row)
{
    Chain& chain = chains_[row];
    ++chain.tries;
    ++chain.sends;
    chain.sentAt = now;
    deadlines_.push({now + plan_.resendAfter, row, chain.sends});
}

void DiscoverySession::settle(Time now, Chain& chain, ChainState state, std::vector<protocol::OutgoingDatagram>& out)
{
    if (chain.state == ChainState::Running)
        --running_;
    chain.state = state;
    if (chain.holdsTurn) {
        chain.holdsTurn = false;
        --awaited_;
        giveTurns(now, out);
    }
}

// A chain that waited for its turn may have been given up or restarted by
// then (a probe answer restarts a given-up chain): it is asked for what it
// awaits now, and a row queued twice is asked once.
void DiscoverySession::giveTurns(Time now, std::vector<protocol::OutgoingDatagram>& out)
{
    while (awaited_ < plan_.mostAwaited && !waiting_.empty()) {
        const std::size_t row = waiting_.front();
        waiting_.pop_front();
        Chain& chain = chains_[row];
        if (chain.pass != pass_ || chain.state != ChainState::Running || chain.holdsTurn)
            continue;
        chain.holdsTurn = true;
        ++awaited_;
        out.push_back({protocol::BuildQuery(chain.awaiting), registry_.at(row).IP});
        await(now, row);
    }
}

std::vector<protocol::OutgoingDatagram> DiscoverySession::onTimer(Time now, bool repliesWaiting)
{
    std::vector<protocol::OutgoingDatagram> out;
    if (pass_ == 0 || passOver(now))
        return out;
    sendDueRounds(now, repliesWaiting, out);
    sendPacedTargets(now, out);
    resendDue(now, repliesWaiting, out);
    return out;
}

void DiscoverySession::sendDueRounds(Time now, bool repliesWaiting, std::vector<protocol::OutgoingDatagram>& out)
{
    for (auto due = nextRoundAt(); due && now >= *due; due = nextRoundAt()) {
        if (repliesWaiting) {
            roundHeldUntil_ = now + kBacklogLook;
            return;
        }
        closeRound();
        if (plan_.broadcast)
            out.push_back({protocol::buildProbe(), std::string(ipv4::kBroadcast)});
        ++sweep_.roundsWanted;
        ++nextRound_;
        lastRoundAt_ = now;
        extraRoundWanted_ = false;
        // The round's answers need their quiet period too.
        lastNews_ = std::max(lastNews_, now);
    }
}

// Enough rounds for the loss seen so far, and one more after any round that
// still found printers.
bool DiscoverySession::roundWanted() const
{
    if (extraRoundWanted_)
        return true;
    // Until a round has been seen through, the queries speak for it.
    const double lost = roundLoss_.empty() ? queryLoss_.lostShare()
                                           : std::max(queryLoss_.lostShare(), roundLoss_.lostShare());
    return nextRound_ < static_cast<std::size_t>(triesFor(lost, plan_.missChance));
}

std::optional<Time> DiscoverySession::nextRoundAt() const
{
    if (!roundWanted())
        return std::nullopt;
    const Time due = nextRound_ < plan_.probeRounds.size() ? passStart_ + plan_.probeRounds[nextRound_]
                                                            : lastRoundAt_ + plan_.laterRoundsEvery;
    return std::max(due, roundHeldUntil_);
}

bool DiscoverySession::sweeping() const
{
    return !plan_.targets.empty() && sweep_.round < sweep_.roundsWanted;
}

// Addresses that answered are skipped in later rounds: skipping costs no
// send, so it is bounded by the number of printers, not by the rate.
void DiscoverySession::sendPacedTargets(Time now, std::vector<protocol::OutgoingDatagram>& out)
{
    const std::size_t allowed = sweeping() ? pacer_.available(now) : 0;
    std::size_t sent = 0;
    while (sent < allowed && sweeping()) {
        const AddressRange& range = plan_.targets[sweep_.range];
        const std::uint32_t address = range.first + static_cast<std::uint32_t>(sweep_.offset);
        const bool firstRound = sweep_.round == 0;
        if (++sweep_.offset == range.size()) {
            sweep_.offset = 0;
            if (++sweep_.range == plan_.targets.size()) {
                sweep_.range = 0;
                ++sweep_.round;
                sweep_.firstDone = true;
            }
        }
        if (!firstRound && heardAddresses_.contains(address))
            continue;
        out.push_back({protocol::buildProbe(), ipv4::format(ipv4::fromHostOrder(address))});
        ++sent;
        // Answers to the sweep's last probes need their quiet period too.
        if (firstRound)
            lastNews_ = now;
    }
    pacer_.spend(sent);
}

void DiscoverySession::resendDue(Time now, bool repliesWaiting, std::vector<protocol::OutgoingDatagram>& out)
{
    while (!deadlines_.empty() && deadlines_.top().at <= now) {
        const Deadline due = deadlines_.top();
        deadlines_.pop();
        Chain& chain = chains_[due.row];
        if (chain.sends != due.send || chain.pass != pass_ || chain.state != ChainState::Running)
            continue;
        if (repliesWaiting) {
            deadlines_.push({now + plan_.resendAfter, due.row, due.send});
            continue;
        }
        // Our own drops since it went out may have taken the answer.
        if (ownDropAt_ >= chain.sentAt)
            ++chain.excused;
        if (chain.tries - chain.excused >= std::max(plan_.resends + 1, triesFor(queryLoss_.lostShare(), plan_.missChance))) {
            settle(now, chain, ChainState::GivenUp, out);
            continue;
        }
        out.push_back({protocol::BuildQuery(chain.awaiting), registry_.at(due.row).IP});
        await(now, due.row);
    }
}

Time DiscoverySession::nextWake() const
{
    Time wake = passStart_ + plan_.bound;
    if (const auto round = nextRoundAt())
        wake = std::min(wake, *round);
    if (sweeping())
        wake = std::min(wake, pacer_.nextAllowed());
    if (!deadlines_.empty())
        wake = std::min(wake, deadlines_.top().at);
    if (settling())
        wake = std::min(wake, lastNews_ + plan_.quiet);
    return wake;
}

// Something was heard and nothing more is asked or expected: only the quiet
// period stands between the pass and its end.
bool DiscoverySession::settling() const
{
    return !heardRows_.empty() && running_ == 0 && sweep_.firstDone && !roundWanted();
}

// With no answer at all the pass waits out its bound: a quiet network is no
// proof that the list is complete.
bool DiscoverySession::passOver(Time now) const
{
    if (now >= passStart_ + plan_.bound)
        return true;
    return settling() && now >= lastNews_ + plan_.quiet;
}

ChainState DiscoverySession::chainState(std::size_t row) const
{
    return row < chains_.size() ? chains_[row].state : ChainState::NotStarted;
}

} // namespace receiptnet::discovery
