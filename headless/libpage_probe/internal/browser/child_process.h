// page_probe::internal::ChildProcess: the headless shell as our child. Started
// with posix_spawn, one descriptor handed down at a fixed number and every
// other descriptor above it closed; watched through a pidfd, which becomes
// readable when the child ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <expected>
#include <string>
#include <system_error>
#include <vector>

#include "headless/libpage_probe/internal/ipc/fd.h"

namespace page_probe::internal {

class ChildProcess {
public:
    // Starts arguments[0] with `arguments` and `environment` ("NAME=value"
    // each); `inherited` becomes descriptor `child_fd` in the child.
    static std::expected<ChildProcess, std::error_code> spawn(
        const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
        int inherited, int child_fd);

    ChildProcess() = default;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    // A child still running is killed and reaped.
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    // Readable once the child has ended; -1 on kernels without pidfds.
    int pidfd() const { return pidfd_.get(); }
    bool running() const { return pid_ > 0; }

    // Waits up to `timeout` for the child to end and reaps it; true when it
    // has ended.
    bool wait_for_exit(std::chrono::milliseconds timeout);
    // SIGKILL, without waiting.
    void kill();

private:
    pid_t pid_ = 0;
    ipc::Fd pidfd_;
};

}  // namespace page_probe::internal
