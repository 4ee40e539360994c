// The browser warm-up: its page, and how each outcome of its run is reported.
#include "engine/tests/browse/browser/warm_up.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/browse/browse_fixture.h"
#include "engine/tests/browse/browser/browser_executable.h"
#include "support/logger_lines.h"

namespace {

using utils::event_loop::ResumeReason;

TEST(WarmUpUrlTest, TheWebServicesHostAndTheOverridesPort) {
    struct Case {
        const char* host;
        std::optional<std::string> override_url;
        const char* url;
    };
    // A bare IPv6 host has to be put in brackets, or its colons would read as the start of a port.
    const Case cases[] = {
        {"ws.zelto.example", std::nullopt, "https://ws.zelto.example/"},
        {"ws.zelto.example", "https://127.0.0.1:44321/ruvoV2", "https://127.0.0.1:44321/"},
        {"ws.zelto.example", "https://localhost/ruvoV2", "https://localhost/"},
        {"ws.zelto.example", "https://[::1]:9000/ruvoV2", "https://[::1]:9000/"},
        {"ws.zelto.example", "not a url", "https://ws.zelto.example/"},
        {"2001:db8::7", std::nullopt, "https://[2001:db8::7]/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const network::Url url = browser::warmUpUrlFor(c.host, c.override_url);
        EXPECT_EQ(url.text(), c.url);
        EXPECT_EQ(url.path(), "/");
    }
}

TEST(BrowserExecutableTest, TheShellIsLookedForBesideTheEngineLibrary) {
    // The test programs load the engine from their own folder.
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe");
    // Holds only while the engine library lies in the same folder as the test program. The
    // program's path is made canonical, so links are resolved before the folders are compared.
    EXPECT_EQ(browser::findBrowserExecutable(), program.parent_path() / "headless_shell");
}

class WarmUpTest : public browse_test::BrowseTest {};

// A load error and a missing shell both give ResumeReason::Error; only the logged line tells them
// apart, so each case checks the result and the log.
TEST_F(WarmUpTest, EveryOutcomeIsAReasonAndOnlyAStartedBrowsersIsLogged) {
    struct Case {
        const char* name;
        bool shell_present;
        const char* script;
        bool interrupt;
        ResumeReason result;
        std::vector<std::string> lines;  // of "browser" after its first
    };
    const Case cases[] = {
        {"loaded",
         true,
         "observe;loaded 40 20 900 200;serve",
         false,
         ResumeReason::Ok,
         {"[debug] browser warm up succeed"}},
        {"load error",
         true,
         "observe;load-error;serve",
         false,
         ResumeReason::Error,
         {"[warning] browser warm up failed"}},
        {"no headless shell",
         false,
         "",
         false,
         ResumeReason::Error,
         {"[error] Failed to start browser (/nonexistent/headless_shell): 0"}},
        {"interrupted", true, "observe;serve", true, ResumeReason::Interrupted, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept in a variable so that the fake child's steps stay set until the warm-up of this
        // case has ended.
        auto env = script(c.script);
        zelto_test::LoggerLines lines(logging::loggers::browser());
        utils::event_loop::AsyncScope owner;
        // The owner is cancelled before the warm-up starts, so the run meets an interrupt that is
        // already there. Its steps report no page load, and no outcome line may follow the first
        // one.
        if (c.interrupt) {
            owner.cancel(ResumeReason::Interrupted);
        }

        const auto out = finish(browser::warmUpBrowser(
            c.shell_present ? browse_test::fake_shell() : browse_test::missing_shell(), &owner,
            browser::warmUpUrlFor("ws.zelto.example", std::nullopt)));

        EXPECT_EQ(out.value, c.result);
        std::vector<std::string> logged = lines.lines();
        // Must stop the test here: front() and begin() + 1 below are undefined on an empty vector.
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.front(),
                  "[debug] warming up browser with url https://ws.zelto.example/...");
        // Compares the whole rest of the log, so an additional line fails the case just as a
        // missing one does.
        EXPECT_EQ(std::vector<std::string>(logged.begin() + 1, logged.end()), c.lines);
    }
}

}  // namespace
