// SPDX-License-Identifier: Apache-2.0
#include "net/status_survey.h"

#include "net/socket_error.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace receiptnet::net {

std::vector<StatusOutcome> surveyStatuses(const std::vector<std::string>& hosts, std::uint16_t port,
                                          std::chrono::milliseconds bound, std::size_t atOnce,
                                          const std::function<void(std::size_t)>& finished)
{
    // Checked before any thread starts, so an out-of-range atOnce throws with no host asked.
    if (atOnce < 1 || atOnce > kMostStatusesAtOnce)
        throw std::invalid_argument("statuses asked at once out of range");
    // Sized before the workers start, so each worker writes only the slot of an index it alone
    // drew and the vector itself needs no lock.
    std::vector<StatusOutcome> outcomes(hosts.size());
    std::atomic<std::size_t> next = 0;
    std::mutex told;
    const auto work = [&] {
        // The atomic increment hands each index to exactly one worker; a worker stops once its
        // draw passes the last host.
        for (std::size_t index = next++; index < hosts.size(); index = next++) {
            StatusOutcome& outcome = outcomes[index];
            try {
                outcome.enquiry = askRealTimeStatus(hosts[index], port, bound);
                outcome.reached = true;
            } catch (const NetworkError& error) {
                // Only network failures are caught here; for them reached stays false and failure
                // keeps the message as the user sees it.
                outcome.failure = error.what();
            }
            if (finished) {
                const std::lock_guard lock(told);
                finished(index);
            }
        }
    };
    {
        // With no hosts no thread starts. The jthreads join as this block closes, so every outcome
        // is filled in before the return.
        std::vector<std::jthread> workers;
        for (std::size_t i = 0; i < std::min(atOnce, hosts.size()); ++i)
            workers.emplace_back(work);
    }
    return outcomes;
}

} // namespace receiptnet::net
