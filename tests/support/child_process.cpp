/*
 * Starts a program with posix_spawn and collects it exactly once, either in wait or in the
 * destructor. The reaped_ flag decides between them: once wait has collected the child, its id may
 * be reused, so the destructor must not signal it.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace zelto_test {

ChildProcess::ChildProcess(std::vector<std::string> arguments, const std::filesystem::path& output,
                           Output mode) {
    std::vector<char*> argv;
    // The pointers refer into the strings of arguments, which stay unchanged until the spawn is
    // done.
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int flags = O_WRONLY | O_CREAT | (mode == Output::Append ? O_APPEND : O_TRUNC);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), flags, 0600);
    // Must follow the open, so that standard error joins the file and shares its offset.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + arguments[0]);
    }
}

ChildProcess::~ChildProcess() {
    if (!reaped_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds deadline) {
    // The process descriptor becomes readable when the child ends.
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    pollfd ended{process, POLLIN, 0};
    // No process descriptor counts as a missed deadline.
    const bool in_time = process >= 0 && ::poll(&ended, 1, static_cast<int>(deadline.count())) == 1;
    if (process >= 0) {
        ::close(process);
    }
    // Killing first keeps the blocking waitpid below from waiting on a child that runs on.
    if (!in_time) {
        ::kill(pid_, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    return in_time ? std::optional(status) : std::nullopt;
}

}  // namespace zelto_test
