// SPDX-License-Identifier: Apache-2.0
#include "sim/job_drawer.h"

namespace receiptnet::sim {

JobDrawer::JobDrawer(Draw draw)
    : draw_(std::move(draw))
    , thread_([this] { run(); })
{
}

JobDrawer::~JobDrawer()
{
    {
        std::lock_guard lock(mutex_);
        // stopping_ is set under the lock so run cannot miss it between its check and its wait.
        // Jobs still queued are never drawn.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void JobDrawer::add(std::filesystem::path jobFile)
{
    {
        std::lock_guard lock(mutex_);
        // Past kMostWaiting the job is dropped without notice.
        if (waiting_.size() >= kMostWaiting)
            return;
        waiting_.push_back(std::move(jobFile));
    }
    wake_.notify_one();
}

void JobDrawer::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_)
            return;
        const std::filesystem::path jobFile = std::move(waiting_.front());
        waiting_.pop_front();
        // The lock is released while drawing, so add never waits on a slow draw.
        lock.unlock();
        draw_(jobFile);
        lock.lock();
    }
}

} // namespace receiptnet::sim
