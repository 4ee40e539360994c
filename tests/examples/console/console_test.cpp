// The console host as a program, against the local web service: a start that
// the web service refuses is printed and ends the program with a failure
// status within the engine's request time-out (it used to wait for ever).
//
// The program is the zelto_console of the same build tree; a build without
// the examples has none, and the test is skipped there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine_process/engine_fixture.h"
#include "support/peers/web_service/web_service_peer.h"
#include "support/scoped_env.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The engine's web-service request time-out.
constexpr auto kRequestTimeout = 10s;

// <build>/tests/<this program> -> <build>/examples/console/zelto_console
std::filesystem::path console_program() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "examples" /
           "console" / "zelto_console";
}

using engine_test::ScratchFolder;

struct ProgramRun {
    std::optional<int> status;  // the wait status; none when the deadline passed first
    std::string output;         // standard output and error
};

// Runs `program` with `arguments` and this process's environment. A program
// still running at the deadline is killed.
ProgramRun run_program(const std::filesystem::path& program, std::vector<std::string> arguments,
                       const std::filesystem::path& output, std::chrono::milliseconds deadline) {
    arguments.insert(arguments.begin(), program.string());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + program.string());
    }

    // The process descriptor becomes readable when the program ends.
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    pollfd ended{process, POLLIN, 0};
    const bool in_time = process >= 0 && ::poll(&ended, 1, static_cast<int>(deadline.count())) == 1;
    if (!in_time) {
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (process >= 0) {
        ::close(process);
    }

    std::ostringstream text;
    text << std::ifstream(output).rdbuf();
    return {in_time ? std::optional(status) : std::nullopt, text.str()};
}

TEST(ConsoleTest, ARefusedStartIsPrintedAndEndsTheProgramWithAFailure) {
    const std::filesystem::path program = console_program();
    if (!std::filesystem::exists(program)) {
        GTEST_SKIP() << program << " was not built";
    }
    zelto_test::peers::WebServicePeer peer;
    peer.set_default("authentication", {.status = 403});
    const zelto_test::ScopedEnv url("ZELTO_WEB_SERVICE_URL", peer.base_url());
    const zelto_test::ScopedEnv trust("ZELTO_EXTRA_CA_FILE", peer.ca_pem_path());
    const zelto_test::ScopedEnv infra("ZELTO_INFRA_CHECK_URL", peer.infra_check_url());
    ScratchFolder folder;

    const ProgramRun console =
        run_program(program, {"--storage", (folder.path() / "engine.db").string()},
                    folder.path() / "output.txt", kRequestTimeout);

    ASSERT_TRUE(console.status) << "still running after " << kRequestTimeout.count() << " s:\n"
                                << console.output;
    ASSERT_TRUE(WIFEXITED(*console.status)) << console.output;
    EXPECT_NE(WEXITSTATUS(*console.status), 0) << console.output;
    EXPECT_NE(console.output.find("critical error 20100 (ZeltoEventEngineCriticalError)"),
              std::string::npos)
        << console.output;
    EXPECT_FALSE(peer.requests_of("authentication").empty());
}

}  // namespace
