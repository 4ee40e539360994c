// page_probe::internal::TaskLoop: the library thread's loop. It runs on the
// thread that calls run() and owns no thread of its own.
//
// Work comes from three sources, served in this order each round: tasks
// posted from any thread (a queue under a mutex; an eventfd wakes the poll),
// delayed tasks whose time has come (a heap of deadlines; the poll waits until
// the earliest), and descriptors that became ready (watches, library thread
// only). quit() ends run() after the current callback; once quit, run()
// returns at once.
#pragma once

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "headless/libpage_probe/internal/ipc/fd.h"

namespace page_probe::internal {

class TaskLoop {
public:
    using Task = std::function<void()>;
    using Clock = std::chrono::steady_clock;

    // Check valid(): false when the wake-up descriptor could not be made.
    TaskLoop();
    TaskLoop(const TaskLoop&) = delete;
    TaskLoop& operator=(const TaskLoop&) = delete;

    bool valid() const { return wake_.valid(); }

    // Any thread.
    void post(Task task);
    // Any thread. A delay beyond the clock's range waits until its end.
    void post_delayed(Task task, std::chrono::microseconds delay);

    // Library thread. `on_ready` gets the poll's revents; a watch may be
    // removed or replaced from any callback.
    void watch(int fd, short events, std::function<void(short revents)> on_ready);
    void set_events(int fd, short events);
    void unwatch(int fd);

    void run();
    void quit() { quit_ = true; }
    bool has_quit() const { return quit_; }

private:
    struct Delayed {
        Clock::time_point deadline;
        std::uint64_t sequence;  // keeps posts of one deadline in order
        Task task;
    };
    struct Later {
        bool operator()(const Delayed& a, const Delayed& b) const {
            return a.deadline != b.deadline ? a.deadline > b.deadline : a.sequence > b.sequence;
        }
    };
    struct Watch {
        short events;
        std::uint64_t id;
        std::function<void(short)> on_ready;
    };

    int poll_timeout_ms();
    void run_posted();
    void run_due();
    void wake();

    ipc::Fd wake_;
    std::mutex mutex_;
    std::vector<Task> posted_;      // guarded by mutex_
    std::vector<Delayed> delayed_;  // a heap; guarded by mutex_
    std::uint64_t sequence_ = 0;    // guarded by mutex_
    std::map<int, Watch> watches_;
    std::uint64_t next_watch_id_ = 1;
    bool quit_ = false;
};

}  // namespace page_probe::internal
