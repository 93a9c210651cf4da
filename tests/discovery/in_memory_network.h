// SPDX-License-Identifier: Apache-2.0
#pragma once

// Simulated printers wired to a discovery session in memory, on a clock the
// test drives: every datagram takes one millisecond each way, and a test may
// lose or repeat any of them on purpose.

#include "discovery/discovery_session.h"
#include "protocol/datagram_format.h"
#include "protocol/received_datagram.h"
#include "sim/control_responder.h"
#include "sim/printer_simulator.h"
#include "text/ipv4_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace receiptnet::testing {

class InMemoryNetwork {
public:
    enum class Direction { ToPrinter, FromPrinter };
    /// Whether the network loses a datagram on its way (printer's address, bytes).
    using Loss = std::function<bool(Direction, const std::string& printer, const ByteString& bytes)>;

    struct Sent {
        discovery::Time at;
        protocol::OutgoingDatagram datagram;
    };

    explicit InMemoryNetwork(std::size_t printers)
    {
        for (std::size_t i = 0; i < printers; ++i)
            printers_.push_back({sim::PrinterSimulator::makePrinter(i)});
    }

    sim::ControlState& printer(std::size_t index) { return printers_.at(index); }
    void setLoss(Loss loss) { loss_ = std::move(loss); }
    void setRepeats(int copies) { copies_ = copies; }
    void setIgnoresBroadcast(std::function<bool(std::size_t)> ignores) { ignoresBroadcast_ = std::move(ignores); }
    /// Until then, the session is told that replies wait to be read.
    void setBacklogUntil(discovery::Time until) { backlogUntil_ = until; }
    /// Replies that reach the client but find its receive path full (sender,
    /// bytes), and whether the session is told when one is dropped.
    using ClientDrop = std::function<bool(const std::string& printer, const ByteString& bytes)>;
    void setClientDrops(ClientDrop which, bool told)
    {
        clientDrop_ = std::move(which);
        clientDropsTold_ = told;
    }

    /// Runs a pass from now until the session says it is over; returns when.
    /// A session that keeps asking to be woken with nothing to do (which
    /// on the event loop would spin a CPU) fails the test.
    discovery::Time runPass(discovery::DiscoverySession& session, discovery::Time now)
    {
        transmit(now, session.startPass(now));
        for (int idleWakes = 0;;) {
            const discovery::Time next =
                inFlight_.empty() ? session.nextWake() : std::min(session.nextWake(), inFlight_.begin()->first);
            const std::size_t sentBefore = sent_.size();
            const bool idle = next <= now && (inFlight_.empty() || inFlight_.begin()->first > now);
            now = std::max(now, next);
            while (!inFlight_.empty() && inFlight_.begin()->first <= now) {
                const auto [from, bytes] = inFlight_.begin()->second;
                inFlight_.erase(inFlight_.begin());
                if (clientDrop_ && clientDrop_(from, bytes)) {
                    if (clientDropsTold_)
                        session.ownDropsSeen(now);
                    continue;
                }
                transmit(now, session.onDatagram(now, asBytes(bytes), from, "127.0.0.1").sends);
            }
            if (session.passOver(now))
                return now;
            transmit(now, session.onTimer(now, now < backlogUntil_));
            idleWakes = idle && sent_.size() == sentBefore ? idleWakes + 1 : 0;
            if (idleWakes > 100) {
                ADD_FAILURE() << "the session asks to be woken now, again and again, with nothing to do";
                return now;
            }
        }
    }

    /// Every datagram the session sent, with when.
    const std::vector<Sent>& sent() const { return sent_; }

    /// How many queries for a command a printer received.
    std::size_t queriesReceived(std::size_t printer, const protocol::Command& command) const
    {
        std::size_t n = 0;
        const auto found = received_.find(printers_.at(printer).settings.address);
        if (found == received_.end())
            return 0;
        for (const ByteString& bytes : found->second)
            n += protocol::ReceivedDatagram(asBytes(bytes)).command() == command
                 && static_cast<std::uint8_t>(bytes[protocol::kKindOffset]) == protocol::kind::Query;
        return n;
    }

private:
    void transmit(discovery::Time now, const std::vector<protocol::OutgoingDatagram>& datagrams)
    {
        using namespace std::chrono_literals;
        for (const auto& datagram : datagrams) {
            sent_.push_back({now, datagram});
            const bool broadcast = datagram.address == ipv4::kBroadcast;
            for (std::size_t i = 0; i < printers_.size(); ++i) {
                sim::ControlState& target = printers_[i];
                const std::string& address = target.settings.address;
                if (broadcast ? ignoresBroadcast_ && ignoresBroadcast_(i) : address != datagram.address)
                    continue;
                for (int copy = 0; copy < copies_; ++copy) {
                    if (loss_ && loss_(Direction::ToPrinter, address, datagram.bytes))
                        continue;
                    received_[address].push_back(datagram.bytes);
                    const sim::ControlAnswer answer = sim::answerDatagram(target, asBytes(datagram.bytes));
                    if (!answer.reply || (loss_ && loss_(Direction::FromPrinter, address, *answer.reply)))
                        continue;
                    for (int replyCopy = 0; replyCopy < copies_; ++replyCopy)
                        inFlight_.emplace(now + 1ms, std::pair{address, *answer.reply});
                }
            }
        }
    }

    std::vector<sim::ControlState> printers_;
    Loss loss_;
    int copies_ = 1;
    std::function<bool(std::size_t)> ignoresBroadcast_;
    discovery::Time backlogUntil_{};
    ClientDrop clientDrop_;
    bool clientDropsTold_ = false;
    std::multimap<discovery::Time, std::pair<std::string, ByteString>> inFlight_;
    std::map<std::string, std::vector<ByteString>> received_;
    std::vector<Sent> sent_;
};

} // namespace receiptnet::testing
