// SPDX-License-Identifier: Apache-2.0
#include "sim/printer_fleet.h"

#include "protocol/datagram_format.h"
#include "sim/datagram_loss.h"
#include "sim/ipv4_address.h"
#include "text/ipv4_text.h"

#include <cstdio>
#include <stdexcept>

namespace receiptnet::sim {

PrinterFleet::PrinterFleet(std::filesystem::path jobFolder, std::size_t keptJobBytes,
                           std::function<void(const std::filesystem::path&, JobEnd)> jobFiled)
    : jobFolder_(std::move(jobFolder))
    , keptJobBytes_(keptJobBytes)
    , jobFiled_(std::move(jobFiled))
{
}

void PrinterFleet::add(VirtualPrinter printer)
{
    if (!ipv4::parse(printer.address))
        throw std::invalid_argument("not an IPv4 address: " + printer.address);
    // No address of its own: it keeps the one it answers at, which its
    // TCP/IP replies report from here on.
    if (printer.configured.IPAddress.empty())
        printer.configured.IPAddress = printer.address;
    std::lock_guard lock(mutex_);
    if (byAddress_.contains(printer.address))
        throw std::invalid_argument("a simulated printer already answers at " + printer.address);
    std::string addedAs = printer.address;
    entries_.push_back({ControlState{std::move(printer)}, std::move(addedAs), {}, 0, 0, {}, {}, 0, 0, {}});
    byAddress_.emplace(entries_.back().addedAs, entries_.size() - 1);
}

Delivery PrinterFleet::deliver(const ByteString& bytes, const std::string& from, std::uint16_t fromPort,
                               const std::string& to)
{
    const auto datagram = std::make_shared<const RecordedDatagram>(
        RecordedDatagram{bytes, from, fromPort, to, RecordedDatagram::Clock::now()});
    Delivery delivery;
    std::lock_guard lock(mutex_);
    // A broadcast reaches every printer that does not ignore broadcasts, whatever its address.
    // Every printer hears the same shared record.
    if (isBroadcast(to)) {
        for (std::size_t index = 0; index < entries_.size(); ++index)
            if (!entries_[index].control.settings.ignoresBroadcast)
                hear(index, datagram, delivery);
    } else {
        // Taken before answering: a printer that moves changes the index.
        std::vector<std::size_t> reached;
        // Several printers can share an address after a move or a modify, so a multimap range is
        // used and each one of them hears the datagram.
        const auto [first, last] = byAddress_.equal_range(to);
        for (auto it = first; it != last; ++it)
            reached.push_back(it->second);
        for (const std::size_t index : reached)
            hear(index, datagram, delivery);
    }
    // Wakes waitUntil callers, which check their condition again under the lock.
    changed_.notify_all();
    return delivery;
}

// The reply's source is fixed before the answer can move the printer: the
// closing mode set is acknowledged from the address it was sent to.
void PrinterFleet::hear(std::size_t index, const std::shared_ptr<const RecordedDatagram>& datagram,
                        Delivery& delivery)
{
    Entry& entry = entries_[index];
    // Each call to lostOnLink takes a loss draw. An answered datagram therefore uses two draws,
    // one inbound and one for its reply.
    if (datagram->at < entry.deafUntil || lostOnLink(entry))
        return;
    entry.received.push_back(datagram);
    ++entry.receivedCount;
    entry.receivedBytes += datagram->bytes.size();
    // The oldest records go first while the count or byte cap is exceeded, but one is always kept.
    // A single datagram larger than kRecordedBytes is still held alone.
    while (entry.received.size() > 1
           && (entry.received.size() > kRecordedDatagrams || entry.receivedBytes > kRecordedBytes)) {
        entry.receivedBytes -= entry.received.front()->bytes.size();
        entry.received.pop_front();
    }
    const VirtualPrinter& settings = entry.control.settings;
    const std::string source = settings.replyFrom.value_or(settings.address);
    ControlAnswer answer = answerDatagram(entry.control, asBytes(datagram->bytes));
    // Lost on the way back: the printer did what it was asked all the same.
    if (answer.reply && lostOnLink(entry))
        answer.reply.reset();
    if (answer.reply) {
        const bool answersProbe = answer.reply->size() > protocol::kKindOffset
                                  && std::uint8_t(answer.reply->at(protocol::kKindOffset)) == protocol::kind::ProbeReply;
        // A probe reply is repeated probeAnswerCopies times, and duplicatesAnswers doubles
        // whatever count applies. For example, 3 copies become 6, and any other reply becomes 2.
        const std::size_t copies = answersProbe ? settings.probeAnswerCopies : 1;
        delivery.replies.push_back({std::move(*answer.reply), source, datagram->from, datagram->fromPort,
                                    settings.replyDelay, settings.duplicatesAnswers ? 2 * copies : copies});
    }
    if (answer.newAddress) {
        // Deafness runs from the datagram's arrival time. The index is rebuilt at once, which is
        // why deliver copied the indices it reaches beforehand.
        entry.deafUntil = datagram->at + settings.applyDelay;
        entry.control.settings.address = std::move(*answer.newAddress);
        reindex();
        delivery.printersMoved = true;
    }
}

bool PrinterFleet::lostOnLink(Entry& entry)
{
    const VirtualPrinter& settings = entry.control.settings;
    // The counter goes up on every call, so each draw for a printer gets a number of its own.
    return lostOnTheWay(settings.lossShare, settings.lossSeed, entry.lossDraws++);
}

void PrinterFleet::reindex()
{
    // Only current addresses are indexed. find falls back to addedAs for printers that have moved.
    byAddress_.clear();
    for (std::size_t index = 0; index < entries_.size(); ++index)
        byAddress_.emplace(entries_[index].control.settings.address, index);
}

std::vector<PrintPortPlan> PrinterFleet::printPorts() const
{
    std::lock_guard lock(mutex_);
    std::vector<PrintPortPlan> plans;
    plans.reserve(entries_.size());
    for (const Entry& entry : entries_)
        plans.push_back({entry.control.settings.address, entry.control.settings.printPort,
                         entry.control.settings.printPortHabits});
    return plans;
}

printing::RealTimeStatus PrinterFleet::realTimeStatus(std::size_t printer) const
{
    std::lock_guard lock(mutex_);
    return sim::realTimeStatus(entries_.at(printer).control.settings.condition);
}

bool PrinterFleet::answersStatus(std::size_t printer) const
{
    std::lock_guard lock(mutex_);
    return !entries_.at(printer).control.settings.condition.statusSilent;
}

JobRecorder PrinterFleet::startJob()
{
    std::filesystem::path file;
    {
        // jobsStarted_ is shared between threads, so the temporary name is taken under the lock.
        // An empty folder leaves the path empty.
        std::lock_guard lock(mutex_);
        if (!jobFolder_.empty())
            file = jobFolder_ / (".arriving-" + std::to_string(++jobsStarted_) + ".bin");
    }
    return JobRecorder(keptJobBytes_, std::move(file));
}

void PrinterFleet::addJob(std::size_t printer, JobRecorder job, JobEnd end)
{
    std::filesystem::path filed;
    {
        std::lock_guard lock(mutex_);
        Entry& entry = entries_.at(printer);
        ++entry.jobCount;
        // Jobs and their ends are kept only together, so jobEnds stays parallel to jobs. jobCount
        // counts every job either way.
        if (keptJobBytes_ > 0) {
            entry.jobs.push_back(job.takeKept());
            entry.jobEnds.push_back(end);
        }
        if (!job.file().empty()) {
            filed = jobFileName(entry);
            std::error_code failed; // a job whose file went missing is still a job
            std::filesystem::rename(job.file(), filed, failed);
            // A failed rename leaves filed empty, so the callback is skipped for that job.
            if (failed)
                filed.clear();
        }
        changed_.notify_all();
    }
    // Outside the lock, so that observers are not held up by what it does.
    if (jobFiled_ && !filed.empty())
        jobFiled_(filed, end);
}

std::filesystem::path PrinterFleet::jobFileName(const Entry& entry) const
{
    // Numbering goes on after the files an earlier run left, which are kept.
    std::filesystem::path path;
    // jobCount has already been incremented, so the first job tries 0001. Taken numbers are
    // stepped past: with 0001 and 0002 present, the job becomes 0003. %04zu pads to four digits
    // and prints longer numbers in full. The name follows the printer's current address.
    for (std::size_t n = entry.jobCount; path.empty() || std::filesystem::exists(path); ++n) {
        char number[24];
        std::snprintf(number, sizeof number, "%04zu", n);
        path = jobFolder_ / (entry.control.settings.address + "-" + number + ".bin");
    }
    return path;
}

std::size_t PrinterFleet::find(const std::string& address) const
{
    // The caller must hold mutex_. When several printers share an address, any one of them may be
    // returned.
    if (const auto it = byAddress_.find(address); it != byAddress_.end())
        return it->second;
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index].addedAs == address)
            return index;
    }
    throw std::out_of_range("no simulated printer at " + address);
}

std::vector<RecordedDatagram> PrinterFleet::received(const std::string& address) const
{
    std::lock_guard lock(mutex_);
    std::vector<RecordedDatagram> copies;
    // Values are copied out of the shared records so the caller holds them after the lock is
    // released.
    for (const auto& datagram : entries_[find(address)].received)
        copies.push_back(*datagram);
    return copies;
}

std::vector<ByteString> PrinterFleet::printJobs(const std::string& address) const
{
    std::lock_guard lock(mutex_);
    return entries_[find(address)].jobs;
}

std::vector<JobEnd> PrinterFleet::jobEnds(const std::string& address) const
{
    std::lock_guard lock(mutex_);
    return entries_[find(address)].jobEnds;
}

bool PrinterFleet::waitUntil(const std::string& address, std::chrono::milliseconds timeout,
                             const std::function<bool(const Entry&)>& done) const
{
    std::unique_lock lock(mutex_);
    // find runs before the wait, so an unknown address throws at once. The index stays valid
    // because entries are never removed.
    const std::size_t index = find(address);
    return changed_.wait_for(lock, timeout, [&] { return done(entries_[index]); });
}

bool PrinterFleet::waitForDatagrams(const std::string& address, std::size_t count,
                                    std::chrono::milliseconds timeout) const
{
    // receivedCount also counts records trimmed from the history, so a count beyond the record cap
    // can still be reached.
    return waitUntil(address, timeout, [count](const Entry& entry) { return entry.receivedCount >= count; });
}

bool PrinterFleet::waitForPrintJobs(const std::string& address, std::size_t count,
                                    std::chrono::milliseconds timeout) const
{
    return waitUntil(address, timeout, [count](const Entry& entry) { return entry.jobCount >= count; });
}

VirtualPrinter PrinterFleet::printer(const std::string& address) const
{
    std::lock_guard lock(mutex_);
    return entries_[find(address)].control.settings;
}

void PrinterFleet::modify(const std::string& address, const std::function<void(VirtualPrinter&)>& change)
{
    std::lock_guard lock(mutex_);
    change(entries_[find(address)].control.settings);
    // The change may alter the address, so the index is rebuilt and waiters are woken.
    reindex();
    changed_.notify_all();
}

} // namespace receiptnet::sim
