// headless_shell::PollLoop: the shell's single-threaded event loop over
// poll(2): descriptor watches and one-shot timers. Everything the shell does
// (chromium's DevTools pipe, the library's channels, frame buffers coming
// back) runs in callbacks of this loop, so nothing in the shell is shared
// between threads.
#pragma once

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace headless_shell {

class PollLoop {
public:
    using Clock = std::chrono::steady_clock;
    // Called with the poll revents (POLLIN, POLLOUT, POLLHUP, POLLERR...).
    using FdCallback = std::function<void(short revents)>;
    using TimerId = std::uint64_t;

    PollLoop() = default;
    PollLoop(const PollLoop&) = delete;
    PollLoop& operator=(const PollLoop&) = delete;

    // Watches `fd` for `events`; replaces an earlier watch of the same
    // descriptor. A callback may add or remove watches and timers.
    void watch(int fd, short events, FdCallback callback);
    // Changes the events of a watched descriptor (0: keep it, poll nothing).
    void set_events(int fd, short events);
    void unwatch(int fd);
    bool watching(int fd) const { return watches_.contains(fd); }

    // Runs `callback` once after `delay`; timers due at the same moment run in
    // the order they were added.
    TimerId add_timer(std::chrono::milliseconds delay, std::function<void()> callback);
    void cancel_timer(TimerId id);

    // Runs until quit(); returns at once when quit() came first. Can run
    // again afterwards.
    void run();
    void quit() { quit_ = true; }

private:
    struct Watch {
        short events = 0;
        FdCallback callback;
    };
    using TimerKey = std::pair<Clock::time_point, TimerId>;

    void run_due_timers();
    int poll_timeout_ms() const;

    std::map<int, Watch> watches_;
    std::map<TimerKey, std::function<void()>> timers_;
    std::map<TimerId, Clock::time_point> timer_due_;
    TimerId next_timer_ = 1;
    bool quit_ = false;
};

}  // namespace headless_shell
