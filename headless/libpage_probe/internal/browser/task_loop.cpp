// The library thread's poll loop.
#include "headless/libpage_probe/internal/browser/task_loop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

namespace page_probe::internal {

TaskLoop::TaskLoop() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

// Adds one to the eventfd's counter. Wakes that come before the loop reads it merge into one,
// which is enough because a round takes the whole queue.
void TaskLoop::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_.get(), &one, sizeof one);
}

void TaskLoop::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    // Called after the lock is released, so that the woken thread does not run straight into a
    // held mutex.
    wake();
}

void TaskLoop::post_delayed(Task task, std::chrono::microseconds delay) {
    const Clock::time_point now = Clock::now();
    // Compared in microseconds: the clock counts nanoseconds, and a delay of
    // up to 2^63 microseconds would overflow it.
    const auto room =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::time_point::max() - now);
    // Clock::time_point::max() doubles as the mark for "not within the clock's range":
    // poll_timeout_ms() and run_due() both treat such a task as never due.
    const Clock::time_point deadline =
        delay >= room ? Clock::time_point::max()
                      : now + std::chrono::duration_cast<Clock::duration>(delay);
    {
        std::lock_guard lock(mutex_);
        delayed_.push_back(Delayed{deadline, sequence_++, std::move(task)});
        std::ranges::push_heap(delayed_, Later{});
    }
    wake();
}

void TaskLoop::watch(int fd, short events, std::function<void(short)> on_ready) {
    // Watching a descriptor again replaces its entry under a new id, by which run() tells
    // readiness polled for the old watch from the new one.
    watches_[fd] = Watch{events, next_watch_id_++, std::move(on_ready)};
}

void TaskLoop::set_events(int fd, short events) {
    if (auto found = watches_.find(fd); found != watches_.end()) {
        found->second.events = events;
    }
}

void TaskLoop::unwatch(int fd) {
    watches_.erase(fd);
}

int TaskLoop::poll_timeout_ms() {
    std::lock_guard lock(mutex_);
    if (!posted_.empty()) {
        return 0;
    }
    if (delayed_.empty() || delayed_.front().deadline == Clock::time_point::max()) {
        return -1;
    }
    const auto left = delayed_.front().deadline - Clock::now();
    if (left <= Clock::duration::zero()) {
        return 0;
    }
    // Rounded up: with 0.4 ms left, rounding down would give 0 and the loop would spin until the
    // deadline.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    // A longer wait is cut to INT_MAX ms, about 24.8 days; the poll then ends with nothing due and
    // the next round computes the rest.
    return static_cast<int>(std::min<std::int64_t>(ms, INT_MAX));
}

void TaskLoop::run_posted() {
    std::vector<Task> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue lets tasks run without the lock, so they may call post()
        // themselves. What they post waits for the next round, and a task that reposts itself
        // cannot starve the descriptors.
        batch.swap(posted_);
    }
    for (Task& task : batch) {
        if (quit_) {
            return;
        }
        task();
    }
}

void TaskLoop::run_due() {
    // Read once, so that tasks coming due while others run are left for the next round.
    const Clock::time_point now = Clock::now();
    for (;;) {
        Task task;
        {
            std::lock_guard lock(mutex_);
            if (delayed_.empty() || delayed_.front().deadline > now ||
                delayed_.front().deadline == Clock::time_point::max()) {
                return;
            }
            std::ranges::pop_heap(delayed_, Later{});
            task = std::move(delayed_.back().task);
            delayed_.pop_back();
        }
        if (quit_) {
            return;
        }
        task();
    }
}

void TaskLoop::run() {
    std::vector<pollfd> fds;
    std::vector<std::uint64_t> ids;
    while (!quit_) {
        fds.assign(1, pollfd{wake_.get(), POLLIN, 0});
        ids.assign(1, 0);
        for (const auto& [fd, watch] : watches_) {
            fds.push_back(pollfd{fd, watch.events, 0});
            ids.push_back(watch.id);
        }
        // An interrupted poll goes on with the round: revents are still zero, so just the queued
        // and due tasks run.
        if (::poll(fds.data(), fds.size(), poll_timeout_ms()) < 0 && errno != EINTR) {
            return;
        }
        // Reading resets the counter, without which each poll would return at once. It comes
        // before run_posted(), so a post arriving after the read wakes the next poll.
        if (fds[0].revents != 0) {
            std::uint64_t count;
            [[maybe_unused]] const ssize_t got = ::read(wake_.get(), &count, sizeof count);
        }
        run_posted();
        run_due();
        for (std::size_t i = 1; i < fds.size() && !quit_; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            // The watch may have gone or been replaced by an earlier callback.
            auto found = watches_.find(fds[i].fd);
            if (found == watches_.end() || found->second.id != ids[i]) {
                continue;
            }
            // A copy, because the callback may unwatch its own descriptor and so destroy the
            // stored function while it runs.
            auto on_ready = found->second.on_ready;
            on_ready(fds[i].revents);
        }
    }
}

}  // namespace page_probe::internal
