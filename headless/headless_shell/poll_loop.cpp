/*
 * Runs descriptor callbacks and timers in turn on one thread: due timers first, then a poll that
 * sleeps no longer than the next timer allows, then the callbacks of ready descriptors. Callbacks
 * may change watches and timers while the loop is using them, so it works on copies and extracted
 * entries.
 */
#include "poll_loop.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace headless_shell {

void PollLoop::watch(int fd, short events, FdCallback callback) {
    watches_[fd] = Watch{events, std::move(callback)};
}

void PollLoop::set_events(int fd, short events) {
    if (auto it = watches_.find(fd); it != watches_.end()) {
        it->second.events = events;
    }
}

void PollLoop::unwatch(int fd) {
    watches_.erase(fd);
}

PollLoop::TimerId PollLoop::add_timer(std::chrono::milliseconds delay,
                                      std::function<void()> callback) {
    // Timers are sorted by due time and then by this rising id. timer_due_ leads from an id back
    // to its due time for cancelling, so both maps must change together.
    const TimerId id = next_timer_++;
    const Clock::time_point due = Clock::now() + delay;
    timers_.emplace(TimerKey{due, id}, std::move(callback));
    timer_due_.emplace(id, due);
    return id;
}

void PollLoop::cancel_timer(TimerId id) {
    const auto it = timer_due_.find(id);
    if (it == timer_due_.end()) {
        return;
    }
    timers_.erase(TimerKey{it->second, id});
    timer_due_.erase(it);
}

void PollLoop::run_due_timers() {
    // Read once, so time spent in callbacks does not make more timers due in this pass.
    const Clock::time_point now = Clock::now();
    while (!quit_ && !timers_.empty() && timers_.begin()->first.first <= now) {
        // Taken out of both maps before it runs, so the callback may add or cancel timers, even
        // its own id.
        auto node = timers_.extract(timers_.begin());
        timer_due_.erase(node.key().second);
        node.mapped()();
    }
}

int PollLoop::poll_timeout_ms() const {
    if (timers_.empty()) {
        return -1;
    }
    // Rounded up: 0.4 ms becomes 1, where 0 would spin until the timer is due. A wait of 90
    // seconds is cut to 60 and worked out again next round.
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(timers_.begin()->first.first - Clock::now());
    return wait.count() < 0 ? 0 : static_cast<int>(std::min<long long>(wait.count(), 60'000));
}

void PollLoop::run() {
    std::vector<pollfd> fds;
    while (!quit_) {
        run_due_timers();
        if (quit_) {
            break;
        }
        fds.clear();
        for (const auto& [fd, watch] : watches_) {
            fds.push_back(pollfd{fd, watch.events, 0});
        }
        const int ready = ::poll(fds.data(), fds.size(), poll_timeout_ms());
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (const pollfd& entry : fds) {
            if (quit_) {
                break;
            }
            if (entry.revents == 0) {
                continue;
            }
            // A callback run earlier in this round may have removed or
            // replaced the watch; only a watch still present is called.
            const auto it = watches_.find(entry.fd);
            if (it == watches_.end()) {
                continue;
            }
            // Copied because the callback may unwatch its own descriptor, which would destroy the
            // function while it runs.
            FdCallback callback = it->second.callback;
            callback(entry.revents);
        }
    }
    quit_ = false;
}

}  // namespace headless_shell
