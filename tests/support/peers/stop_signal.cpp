// The stop signal: a pipe whose read end turns readable for good when raised.
#include "support/peers/stop_signal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace zelto_test::peers::detail {

StopSignal::StopSignal() {
    int ends[2];
    // Nonblocking, so that raise() returns at once on a full pipe instead of hanging. No method
    // reads the byte back, which is what keeps the read end readable.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("peer: cannot make the stop pipe");
    }
    read_end_ = ends[0];
    write_end_ = ends[1];
}

StopSignal::~StopSignal() {
    ::close(read_end_);
    ::close(write_end_);
}

void StopSignal::raise() {
    const char byte = 1;
    // A full pipe is raised already.
    [[maybe_unused]] const ssize_t n = ::write(write_end_, &byte, 1);
}

bool StopSignal::raised() const {
    pollfd entry{read_end_, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0;
}

bool StopSignal::sleep_for(std::chrono::milliseconds duration) const {
    // The end is fixed once, so a poll interrupted by a signal waits only for what is left.
    const auto end = std::chrono::steady_clock::now() + duration;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return !raised();
        }
        pollfd entry{read_end_, POLLIN, 0};
        const int n = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (n > 0) {
            return false;
        }
        // A poll that fails for another reason counts as a stop, so that callers give up instead
        // of spinning.
        if (n < 0 && errno != EINTR) {
            return false;
        }
    }
}

bool StopSignal::wait_readable(int fd, int timeout_ms, bool* timed_out) const {
    if (timed_out != nullptr) {
        *timed_out = false;
    }
    for (;;) {
        pollfd entries[2] = {{read_end_, POLLIN, 0}, {fd, POLLIN, 0}};
        const int n = ::poll(entries, 2, timeout_ms);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // Looked at before `fd`, so the stop wins when both are ready.
        if (entries[0].revents != 0) {
            return false;
        }
        if (n == 0) {
            if (timed_out != nullptr) {
                *timed_out = true;
            }
            return true;
        }
        // A hangup or error on `fd` also ends up here: true means that a read will not wait, not
        // that there is data.
        return true;
    }
}

}  // namespace zelto_test::peers::detail
