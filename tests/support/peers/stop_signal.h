// Internal to the peers: the stop signal a peer's threads wait on. Once
// raised it stays raised; every wait ends at once from then on. Readiness
// waits on a socket end early the same way.
#pragma once

#include <chrono>

namespace zelto_test::peers::detail {

class StopSignal {
public:
    StopSignal();  // throws std::runtime_error when no pipe can be made
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;
    ~StopSignal();

    // Callable from any thread, any number of times.
    void raise();
    bool raised() const;

    // Sleeps for `duration`; false when the signal was raised first (or is).
    bool sleep_for(std::chrono::milliseconds duration) const;
    // Waits until `fd` is readable; false when the signal was raised first.
    // A negative timeout waits without end; when it runs out, true is returned
    // with `*timed_out` set (if given).
    bool wait_readable(int fd, int timeout_ms = -1, bool* timed_out = nullptr) const;

    // Readable once raised: for polls that wait on more than one socket.
    int poll_fd() const { return read_end_; }

private:
    int read_end_ = -1;
    int write_end_ = -1;
};

}  // namespace zelto_test::peers::detail
