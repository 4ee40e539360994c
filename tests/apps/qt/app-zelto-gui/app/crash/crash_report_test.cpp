// A crash of the program leaves a local report: a child process (this test
// program re-run on CrashChild) starts crash reporting as the program does,
// lets several threads log through engine loggers, then crashes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/crash/crash_reporting.h"
#include "app/startup/engine_log_capture.h"
#include "app/startup/process_setup.h"
#include "apps/support/qt_test_environment.h"
#include "engine/runtime/logging/named_logger.h"
#include "support/child_process.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Parent and child are two tests of one binary: CrashReport starts the program again with a filter
// that leaves only CrashChild, names the report folder in ZELTO_CRASH_TEST_DIR, waits for the
// child to die and then reads the files it left. Both sides build the log lines from kThreads and
// kLines, so what is written and what is searched for stay in step. A last test covers a start of
// crash reporting that fails.
constexpr int kThreads = 4;
constexpr int kLines = 3;

// Where the build puts the handler program, seen from this test program.
fs::path handlerDir() {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    // The first parent_path drops the program's name, the second its folder: /b/t/prog leads to
    // /b/apps/qt/app-zelto-gui.
    return self.parent_path().parent_path() / "apps/qt/app-zelto-gui";
}

// Must not be inlined: the parent looks for this name in stack.txt, so the function needs a frame
// of its own.
[[gnu::noinline]] void crashNow() {
    ::raise(SIGSEGV);
}

TEST(CrashChild, LogsOnSeveralThreadsThenCrashes) {
    const char* reportDir = std::getenv("ZELTO_CRASH_TEST_DIR");
    // In an ordinary run of the whole binary the variable is unset; without the skip the crash
    // would end all the other tests too.
    if (reportDir == nullptr) {
        GTEST_SKIP() << "the child of CrashReport";
    }
    app::startCrashReporting(QString::fromUtf8(reportDir) + "/",
                             QString::fromStdString(handlerDir().string()));
    // Installed before the threads start, so that their lines can reach the report's engine.log.
    app::EngineLogCapture::installEngineCallback();
    crash::setContext("device", {{"uuid", "device-uuid-1"}});
    crash::setUser({"42", "someone", "someone@example.org", "{{auto}}"});

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value, since the loop changes it while the thread is already running.
        threads.emplace_back([t] {
            const auto logger = logging::create_logger("crash-worker-" + std::to_string(t));
            for (int i = 0; i < kLines; ++i) {
                logger->info("worker {} line {}", t, i);
            }
        });
    }
    // All 4 x 3 = 12 lines are logged before the crash; without the join, the signal could end the
    // process while a thread still had lines to write.
    for (std::thread& thread : threads) {
        thread.join();
    }
    crashNow();
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CrashReport, ACrashedChildLeavesAReportWithTheLinesItsThreadsLogged) {
    const fs::path dir = zelto_gui_test::tempDir();
    std::optional<int> status;
    {
        // The child inherits the variable, so it has to stay set until the process has been
        // started. The block ends before the files are read.
        zelto_test::ScopedEnv child("ZELTO_CRASH_TEST_DIR", dir.string());
        zelto_test::ChildProcess process(
            {fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=CrashChild.*"},
            dir / "child.log");
        status = process.wait(60s);
    }
    ASSERT_TRUE(status.has_value());
    const std::string output = readFile(dir / "child.log");
    // Ended by the signal, or by a sanitizer's own report of it.
    EXPECT_FALSE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << output;

    const fs::path database = dir / ".sentry_native";
    // The mask leaves the nine permission bits, which must give the owner everything and nobody
    // else anything.
    EXPECT_EQ(fs::status(database).permissions() & fs::perms::all, fs::perms::owner_all);
    std::vector<fs::path> reports;
    for (const auto& entry : fs::directory_iterator(database / "reports")) {
        reports.push_back(entry.path());
    }
    // An assertion that stops the test, because front() needs at least one entry.
    ASSERT_EQ(reports.size(), 1u) << output;
    const fs::path report = reports.front();

    const std::string log = readFile(report / "engine.log");
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kLines; ++i) {
            const std::string line = "[crash-worker-" + std::to_string(t) + "] [info] worker " +
                                     std::to_string(t) + " line " + std::to_string(i) + "\n";
            // Each line is searched for on its own, since the threads may interleave in any order.
            // The newline at its end makes sure that the line was written whole.
            EXPECT_NE(log.find(line), std::string::npos) << line << "\nin:\n" << log;
        }
    }

    const nlohmann::json event = nlohmann::json::parse(readFile(report / "event.json"));
    EXPECT_EQ(event["release"], "zeltov2@2.15.12.1");
    EXPECT_EQ(event["signal"], SIGSEGV);
    EXPECT_EQ(event["contexts"]["device"]["uuid"], "device-uuid-1");
    EXPECT_EQ(event["user"]["id"], "42");
    EXPECT_EQ(event["user"]["ip_address"], "{{auto}}");

    const auto dumpSize = fs::file_size(report / "stack.dump");
    // The dump must consist of whole pointer-sized words and more than two of them: with 8-byte
    // pointers, at least 24 bytes.
    EXPECT_GT(dumpSize, 2 * sizeof(void*));
    EXPECT_EQ(dumpSize % sizeof(void*), 0u);
    EXPECT_FALSE(readFile(report / "maps").empty());
    // The handler program named the frames, the crashing function among them.
    ASSERT_TRUE(fs::exists(handlerDir() / "crashpad_handler")) << "build crashpad_handler";
    EXPECT_NE(readFile(report / "stack.txt").find("crashNow"), std::string::npos)
        << readFile(report / "stack.txt");
}

TEST(CrashReport, NothingIsInstalledWhenTheDatabaseCannotBeMade) {
    const fs::path blocker = zelto_gui_test::tempDir() / "file";
    // The temporary stream closes at the end of the statement, so a regular file exists before
    // init runs. No folder can be made below a regular file, whatever rights the user has.
    std::ofstream(blocker) << "x";
    crash::Options options;
    options.databasePath = (blocker / "db").string();
    EXPECT_FALSE(crash::init(options));
    EXPECT_FALSE(crash::active());
}

}  // namespace
