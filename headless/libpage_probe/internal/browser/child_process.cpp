// Spawning, waiting for and killing the child.
#include "headless/libpage_probe/internal/browser/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

namespace page_probe::internal {

namespace {

// Spawn's file actions, destroyed however spawn() leaves.
class FileActions {
public:
    FileActions() { ::posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    // A copy would destroy the same actions twice.
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

std::expected<ChildProcess, std::error_code> ChildProcess::spawn(
    const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
    int inherited, int child_fd) {
    // The pointers refer to the caller's strings, which outlive the spawn call. Both arrays must
    // end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);

    // dup2 onto the same number would leave close-on-exec set.
    ipc::Fd moved;
    // With both at 3, the copy gets the lowest free number from 4 up, and the dup2 below then
    // brings it to 3 in the child.
    if (inherited == child_fd) {
        moved.reset(::fcntl(inherited, F_DUPFD_CLOEXEC, child_fd + 1));
        if (!moved) {
            return std::unexpected(std::error_code(errno, std::system_category()));
        }
        inherited = moved.get();
    }
    // The child carries the actions out in the order added. The dup2 has to precede the closing,
    // which would otherwise take `inherited` when its number is above child_fd.
    FileActions actions;
    // dup2 onto another number clears close-on-exec in the child; the parent's
    // descriptor keeps it, so no other child inherits the channel.
    ::posix_spawn_file_actions_adddup2(actions.get(), inherited, child_fd);
    ::posix_spawn_file_actions_addclosefrom_np(actions.get(), child_fd + 1);

    pid_t pid = 0;
    const int error =
        ::posix_spawn(&pid, argv[0], actions.get(), nullptr, argv.data(), envp.data());
    // posix_spawn returns its error number and does not report through errno.
    if (error != 0) {
        return std::unexpected(std::error_code(error, std::system_category()));
    }
    ChildProcess child;
    child.pid_ = pid;
    // The pid cannot have passed to another process yet, because the child is not reaped before
    // wait_for_exit. If the call fails, that method falls back to looking at intervals.
    child.pidfd_.reset(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    return child;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)), pidfd_(std::move(other.pidfd_)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The child held so far is ended and reaped first, since its pid is about to be
        // overwritten.
        if (running()) {
            kill();
            wait_for_exit(std::chrono::milliseconds::max());
        }
        pid_ = std::exchange(other.pid_, 0);
        pidfd_ = std::move(other.pidfd_);
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    if (running()) {
        kill();
        wait_for_exit(std::chrono::milliseconds::max());
    }
}

bool ChildProcess::wait_for_exit(std::chrono::milliseconds timeout) {
    if (!running()) {
        return true;
    }
    const bool forever = timeout == std::chrono::milliseconds::max();
    if (pidfd_) {
        pollfd pfd{pidfd_.get(), POLLIN, 0};
        const int ms = forever ? -1 : static_cast<int>(timeout.count());
        int ready;
        do {
            ready = ::poll(&pfd, 1, ms);
        } while (ready < 0 && errno == EINTR);
        // Time is up or poll failed: nothing is reaped, and running() stays true.
        if (ready <= 0) {
            return false;
        }
    }
    // Adding the largest duration to now would overflow. The hour merely stands in for it, as the
    // loop ignores the deadline when waiting for ever.
    const auto deadline =
        std::chrono::steady_clock::now() + (forever ? std::chrono::hours(1) : timeout);
    for (;;) {
        // Without a pidfd: look every few milliseconds.
        const pid_t reaped = ::waitpid(pid_, nullptr, pidfd_ ? 0 : WNOHANG);
        // ECHILD means there is no such child left to reap, which counts as ended. Clearing pid_
        // keeps a later kill() from hitting a process that has been given the same number.
        if (reaped == pid_ || (reaped < 0 && errno == ECHILD)) {
            pid_ = 0;
            pidfd_.reset();
            return true;
        }
        if (reaped < 0 && errno == EINTR) {
            continue;
        }
        if (!forever && std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void ChildProcess::kill() {
    // Needed because a pid of 0 would send the signal to the caller's whole process group.
    if (running()) {
        ::kill(pid_, SIGKILL);
    }
}

}  // namespace page_probe::internal
