// zelto_test::ChildProcess: a program the test starts with its own
// environment, standard output and error going to one file, waited for with
// a deadline.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelto_test {

class ChildProcess {
public:
    enum class Output { Truncate, Append };

    // Starts `arguments[0]` (a path) with `arguments`. Throws
    // std::runtime_error when it cannot start.
    ChildProcess(std::vector<std::string> arguments, const std::filesystem::path& output,
                 Output mode = Output::Truncate);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child still running is killed and reaped.
    ~ChildProcess();

    pid_t pid() const { return pid_; }

    // The wait status; none when `deadline` passed first, and the child is
    // then killed. Once only.
    std::optional<int> wait(std::chrono::milliseconds deadline);

private:
    pid_t pid_ = 0;
    bool reaped_ = false;
};

}  // namespace zelto_test
