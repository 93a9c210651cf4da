// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace receiptnet::sim {

/// Draws filed jobs on a thread of its own, one after another, so that a
/// job that takes long to draw (megabytes of symbols) never holds up a print
/// port: the print ports only hand it the file's name.
class JobDrawer {
public:
    using Draw = std::function<void(const std::filesystem::path& jobFile)>;

    explicit JobDrawer(Draw draw);
    /// Finishes the job being drawn; the jobs still waiting are not drawn.
    ~JobDrawer();
    JobDrawer(const JobDrawer&) = delete;
    JobDrawer& operator=(const JobDrawer&) = delete;

    /// The most jobs waiting to be drawn: clients may file jobs faster than
    /// they can be drawn, and each waiting job is held here. A job filed
    /// while this many wait is kept as a file but not drawn.
    static constexpr std::size_t kMostWaiting = 1024;

    /// Queues a filed job for drawing; returns at once. Safe from any thread.
    void add(std::filesystem::path jobFile);

private:
    void run();

    Draw draw_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::filesystem::path> waiting_;
    bool stopping_ = false;
    std::thread thread_; // last: started once everything it reads is ready
};

} // namespace receiptnet::sim
