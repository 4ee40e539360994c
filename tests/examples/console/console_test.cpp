// The console host as a program, against the local web service: a start that
// the web service refuses is printed and ends the program with a failure
// status within the engine's request time-out (it used to wait for ever),
// with its storage given as a path or as a bare file name in the current
// folder (which it once took for a folder it could not create); a speed test
// loads none of the video libraries that only streams and browser views use.
//
// The program is the zelto_console of the same build tree; a build without
// the examples has none, and the test is skipped there.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine_process/engine_fixture.h"
#include "support/child_process.h"
#include "support/local_services.h"
#include "support/peers/web_service/web_service_peer.h"
#include "support/scoped_env.h"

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

// Runs `program` in `folder` with `arguments` and this process's environment.
// A program still running at the deadline is killed.
ProgramRun run_program(const std::filesystem::path& program, const std::filesystem::path& folder,
                       std::vector<std::string> arguments, const std::filesystem::path& output,
                       std::chrono::milliseconds deadline) {
    arguments.insert(arguments.begin(), {"/bin/sh", "-c", R"(cd "$0" && exec "$@")",
                                         folder.string(), program.string()});
    std::optional<int> status =
        zelto_test::ChildProcess(std::move(arguments), output).wait(deadline);
    std::ostringstream text;
    text << std::ifstream(output).rdbuf();
    return {status, text.str()};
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

    struct Case {
        const char* name;
        bool bare;  // the file name alone, from the folder the program runs in
    };
    for (const Case c : {Case{"path", false}, Case{"bare file name", true}}) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::filesystem::path storage = folder.path() / "data" / "engine.db";
        const std::filesystem::path given = c.bare ? storage.filename() : storage;
        if (c.bare) {
            std::filesystem::create_directories(storage.parent_path());
        }

        const ProgramRun console = run_program(
            program, c.bare ? storage.parent_path() : folder.path(), {"--storage", given.string()},
            folder.path() / "output.txt", kRequestTimeout);

        ASSERT_TRUE(console.status) << "still running after " << kRequestTimeout.count() << " s:\n"
                                    << console.output;
        ASSERT_TRUE(WIFEXITED(*console.status)) << console.output;
        EXPECT_NE(WEXITSTATUS(*console.status), 0) << console.output;
        EXPECT_NE(console.output.find("critical error 20100 (ZeltoEventEngineCriticalError)"),
                  std::string::npos)
            << console.output;
        EXPECT_TRUE(std::filesystem::exists(storage)) << console.output;
    }
    EXPECT_FALSE(peer.requests_of("authentication").empty());
}

// Adds the file names of the shared objects that process `pid` maps.
void add_mapped_objects(pid_t pid, std::set<std::string>& objects) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos) {
            objects.insert(std::filesystem::path(line.substr(path)).filename().string());
        }
    }
}

bool has_ended(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// FFmpeg's libraries (and the native player's, which brings them) are loaded
// when a stream plays or a browser view shows frames: a speed test, from the
// start to its result, maps none of them.
TEST(ConsoleTest, ASpeedTestMapsNoVideoLibrary) {
    const std::filesystem::path program = console_program();
    if (!std::filesystem::exists(program)) {
        GTEST_SKIP() << program << " was not built";
    }
    zelto_test::LocalServices services;
    ScratchFolder folder;
    const std::string speed_test =
        R"({"type":4,"typeAuto":false,"repeat":0,"repeatAuto":false,"speed":{)"
        R"("download":{"duration":1000,"durationAuto":false},)"
        R"("upload":{"duration":1000,"durationAuto":false}}})";
    zelto_test::ChildProcess console(
        {"/bin/sh", "-c", R"(cd "$0" && exec "$@")", folder.path().string(), program.string(),
         "--storage", (folder.path() / "engine.db").string(), "--config", speed_test},
        folder.path() / "output.txt");

    // Sampled until the process ends: a library opened late shows as well.
    std::set<std::string> mapped;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!has_ended(console.pid()) && std::chrono::steady_clock::now() < deadline) {
        add_mapped_objects(console.pid(), mapped);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::optional<int> status = console.wait(std::chrono::seconds(5));
    std::ostringstream output;
    output << std::ifstream(folder.path() / "output.txt").rdbuf();

    ASSERT_TRUE(status) << output.str();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << output.str();
    EXPECT_NE(output.str().find("ZeltoEventTestSpeedLatencyStats"), std::string::npos)
        << output.str();
    // The console itself was seen, not only the shell that started it.
    EXPECT_TRUE(std::ranges::any_of(
        mapped, [](const std::string& name) { return name.starts_with("libzelto_engine"); }));
    for (const std::string& name : mapped) {
        EXPECT_FALSE(name.starts_with("libav") || name.starts_with("libsw") ||
                     name.starts_with("libzelto_native_player"))
            << name;
    }
}

}  // namespace
