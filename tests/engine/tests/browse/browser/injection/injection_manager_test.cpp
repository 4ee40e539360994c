// Injection runs against the fake headless shell: how a run ends, the poll
// loop, restarts on reload, interruption, and the page's console in every
// outcome.
#include "engine/tests/browse/browser/injection/injection_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/browse/browse_fixture.h"
#include "support/logger_lines.h"

namespace browser::injection {

// Readable failures: the answer, or the error's number.
void PrintTo(const std::expected<std::string, Error>& value, std::ostream* out) {
    if (value) {
        *out << testing::PrintToString(*value);
    } else {
        *out << "error " << static_cast<std::uint32_t>(value.error());
    }
}

}  // namespace browser::injection

namespace {

using namespace std::chrono_literals;
using browser::injection::Command;
using browser::injection::Error;
using utils::event_loop::ResumeReason;

using Value = std::expected<std::string, Error>;

// The console line every page below writes before its first result.
constexpr const char* kConsoleStep = "console 1 3 page.js hello";
constexpr const char* kConsoleLine = "[Console @page.js:3] hello\n";
constexpr const char* kLoaded = "loaded 40 20 900 200";

// The wait script's time-out is also the pause between its runs. A time-out
// that must not pass is far beyond any answer of the fake child, even on a
// busy core; kPoll is the shortest that still is, for runs that pause.
constexpr auto kPoll = 500ms;

Command quickCommand(std::string load, std::string wait) {
    return Command{std::move(load), std::move(wait), 10s, 60s};
}

Command pollingCommand(std::string load, std::string wait) {
    return Command{std::move(load), std::move(wait), kPoll, 60s};
}

// The scripts the fake shell was asked to run, in order ("script-console").
std::vector<std::string> scriptsRun(const std::string& log) {
    std::vector<std::string> scripts;
    std::istringstream in(log);
    const std::string prefix = "[Console @fake-child:1] script ";
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix)) {
            scripts.push_back(line.substr(prefix.size()));
        }
    }
    return scripts;
}

class InjectionRunTest : public browse_test::BrowseTest {
protected:
    // Starts a run on the fake shell with `steps`; `interrupt` (checked while
    // the loop runs) returns the reason to cancel the run with, once.
    browser::injection::Result run(
        const std::string& steps, const std::vector<Command>& commands,
        const std::function<std::optional<ResumeReason>()>& interrupt = {},
        const std::filesystem::path& shell = browse_test::fake_shell()) {
        auto env = script(steps);
        utils::event_loop::AsyncScope scope;
        browser::injection::Manager manager(&scope, shell, url_, loop.delegate(), osName_,
                                            osVersion_);
        browse_test::Outcome<browser::injection::Result> out;
        auto waiter = browse_test::collect(manager.run(commands), out);
        bool interrupted = false;
        EXPECT_TRUE(loop.run_until(
            [&] {
                if (!interrupted && interrupt) {
                    if (const auto reason = interrupt()) {
                        interrupted = true;
                        scope.cancel(*reason);
                    }
                }
                return out.finished;
            },
            60s));
        EXPECT_FALSE(out.error) << "the run threw";
        return out.value.value_or(browser::injection::Result{});
    }

private:
    std::string url_ = "http://page.example/video";
    std::string osName_ = "Debian";
    std::string osVersion_ = "12";
};

// What a run logged at `level` that starts with `prefix`.
std::vector<std::string> logged(const zelto_test::LoggerLines& lines, const char* level,
                                const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines.messages(level)) {
        if (line.starts_with(prefix)) {
            found.push_back(line);
        }
    }
    return found;
}

TEST_F(InjectionRunTest, HowARunEnds) {
    struct Case {
        const char* name;
        std::string steps;
        std::vector<Command> commands;
        Value value;
        std::vector<std::string> stops;
        std::vector<std::string> scripts;
    };
    const std::string page = std::string("observe;script-console;") + kConsoleStep + ";";
    const Case cases[] = {
        {"no commands",
         page + kLoaded,
         {},
         std::unexpected(Error::NoResult),
         {"stopped with error 8"},
         {}},
        {"status 404",
         page + "loaded 40 20 900 404",
         {quickCommand("load", "wait")},
         std::unexpected(Error::HttpError),
         {"stopped with error 1"},
         {}},
        {"load failure",
         page + "load-error",
         {quickCommand("load", "wait")},
         std::unexpected(Error::PageLoadFailed),
         {"stopped with error 0"},
         {}},
        // Nothing else would end the wait for a page that cannot come.
        {"the browser went away before the page loaded",
         page + "exit 0",
         {quickCommand("load", "wait")},
         std::unexpected(Error::PageLoadFailed),
         {"stopped with error 0"},
         {}},
        {"the browser went away while a command polls",
         page + kLoaded + ";answers ok|null;scripts 2;exit 0",
         {Command{"load", "wait", 10s, 60s}},
         std::unexpected(Error::PageLoadFailed),
         {"stopped with error 0"},
         {"load", "wait"}},
        {"the second command gets the first one's answer",
         page + kLoaded + ";answers ok|first|ok|*",
         {quickCommand("load one", "wait one"),
          quickCommand("load two {{INJECTION_RETURN_0}}", "wait two {{INJECTION_RETURN_0}}")},
         Value("result of wait two first"),
         {},
         {"load one", "wait one", "load two first", "wait two first"}},
        {"null, null with blanks and the empty text keep polling",
         page + kLoaded + ";answers ok|null|null  ||NULL",
         {pollingCommand("load", "wait")},
         Value("NULL"),
         {},
         {"load", "wait", "wait", "wait", "wait"}},
        {"an answer index beyond the earlier answers",
         page + kLoaded,
         {quickCommand("load {{INJECTION_RETURN_0}}", "wait")},
         std::unexpected(Error::PlaceholderFailed),
         {"stopped with error 3"},
         {}},
        {"a load script without an answer",
         page + kLoaded + ";answers ~",
         {Command{"load", "wait", 10ms, 100ms}},
         std::unexpected(Error::ScriptFailed),
         {"stopped with error 4"},
         {"load"}},
        {"a reload into status 500 while a command polls",
         page + kLoaded + ";answers ok|null;scripts 2;loaded 40 20 900 500",
         {Command{"load", "wait", 10s, 60s}},
         std::unexpected(Error::HttpError),
         {"stopped with error 1"},
         {"load", "wait"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zelto_test::LoggerLines lines(logging::loggers::browser_injection());
        const browser::injection::Result result = run(c.steps, c.commands);
        EXPECT_EQ(result.value, c.value);
        EXPECT_EQ(logged(lines, "info", "stopped with error"), c.stops);
        EXPECT_EQ(scriptsRun(result.log), c.scripts);
        EXPECT_TRUE(result.log.starts_with(kConsoleLine)) << result.log;
    }
}

TEST_F(InjectionRunTest, AWaitScriptThatMissesItsTimeOutIsLoggedAndRunAgain) {
    zelto_test::LoggerLines lines(logging::loggers::browser_injection());
    // A null after a blank is an answer.
    const auto result = run(std::string("observe;") + kLoaded + ";answers ok|~|~| null",
                            {pollingCommand("load", "wait")});
    EXPECT_EQ(result.value, Value(" null"));
    EXPECT_EQ(lines.count("[error] wait injection failed 4"), 2);
    const std::vector<std::string> waits = logged(lines, "debug", "waiting for result");
    ASSERT_EQ(waits.size(), 2U);
    EXPECT_TRUE(waits.back().ends_with("ms, <unknown>)")) << waits.back();
    EXPECT_EQ(lines.count("[debug] wait injection result:  null"), 1);
}

TEST_F(InjectionRunTest, ANullAnswerIsPolledUntilTheLimitThenTheWaitTimesOut) {
    zelto_test::LoggerLines lines(logging::loggers::browser_injection());
    // How many polls fit in the 2000 ms limit depends on the machine's pace;
    // what holds on any machine: every poll pauses 500 ms (which the loop's
    // millisecond clock may end up to 1 ms early) and its answer takes 10 ms,
    // so at most four fit, and the phase goes on while below its limit.
    const auto result = run(std::string("observe;script-console;answer-delay 10;") + kLoaded +
                                ";answers ok|null|null|null|null|null|null|null|null",
                            {Command{"load", "wait", 500ms, 2000ms}});

    EXPECT_EQ(result.value, Value(std::unexpected(Error::WaitTimeout)));
    const std::vector<std::string> scripts = scriptsRun(result.log);
    ASSERT_GE(scripts.size(), 2U);
    ASSERT_LE(scripts.size(), 5U);
    std::vector<std::string> polls(scripts.size(), "wait");
    polls.front() = "load";
    EXPECT_EQ(scripts, polls);
    // Each poll's pause logs the time waited so far: below the limit before
    // every poll but the last, and the last within a pause of it.
    const std::vector<std::string> waits = logged(lines, "debug", "waiting for result");
    ASSERT_EQ(waits.size(), scripts.size() - 1);
    for (std::size_t i = 0; i < waits.size(); ++i) {
        SCOPED_TRACE(waits[i]);
        EXPECT_TRUE(waits[i].ends_with("ms, null)"));
        const long total =
            std::stol(waits[i].substr(std::string("waiting for result (total ").size()));
        if (i + 1 < waits.size()) {
            EXPECT_LT(total, 2000);
        } else {
            EXPECT_GE(total, 1500);
        }
    }
    EXPECT_EQ(logged(lines, "info", "stopped with error"),
              std::vector<std::string>{"stopped with error 5"});
}

TEST_F(InjectionRunTest, AReloadWhileACommandPollsRunsEveryCommandAgain) {
    zelto_test::LoggerLines lines(logging::loggers::browser_injection());
    // The reload comes once the second command has polled once; the next pass
    // gets new answers.
    const std::string steps = std::string("observe;script-console;") + kConsoleStep + ";" +
                              kLoaded + ";answers ok|first|ok|null;scripts 4;" + kLoaded +
                              ";answers ok|second|ok|*";
    const auto result = run(steps, {Command{"load one", "wait one", 10s, 60s},
                                    Command{"load two {{INJECTION_RETURN_0}}",
                                            "wait two {{INJECTION_RETURN_0}}", 10s, 60s}});

    EXPECT_EQ(result.value, Value("result of wait two second"));
    EXPECT_EQ(
        scriptsRun(result.log),
        (std::vector<std::string>{"load one", "wait one", "load two first", "wait two first",
                                  "load one", "wait one", "load two second", "wait two second"}));
    EXPECT_TRUE(logged(lines, "info", "stopped with error").empty());
    EXPECT_TRUE(result.log.starts_with(kConsoleLine)) << result.log;
}

TEST_F(InjectionRunTest, AnInterruptedRunStillStopsItsBrowser) {
    struct Case {
        const char* name;
        std::string steps;
        const char* trigger;  // the line after which the run is cancelled
        ResumeReason reason;
        Value value;
        std::vector<std::string> stops;
    };
    const std::string page = std::string("observe;") + kConsoleStep + ";";
    const Case cases[] = {
        {"while the page loads",
         page + "log page-up",
         "browser log: page-up",
         ResumeReason::Interrupted,
         std::unexpected(Error::Interrupted),
         {}},
        {"while a wait script runs",
         page + kLoaded + ";answers ok|~;scripts 2;log polling",
         "browser log: polling",
         ResumeReason::Interrupted,
         std::unexpected(Error::Interrupted),
         {"stopped with error 6"}},
        // Cut short for another reason before the page came: no answer, not
        // an empty one.
        {"a time limit from above while the page loads",
         page + "log page-up",
         "browser log: page-up",
         ResumeReason::Timeout,
         std::unexpected(Error::NoResult),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zelto_test::LoggerLines lines(logging::loggers::browser_injection());
        zelto_test::LogCapture::clear();
        const auto result =
            run(c.steps, {Command{"load", "wait", 10s, 60s}}, [&]() -> std::optional<ResumeReason> {
                // Once the run has its browser, so that the cancel reaches
                // what follows it.
                if (zelto_test::LogCapture::contains("wait_started 0") &&
                    zelto_test::LogCapture::contains(c.trigger)) {
                    return c.reason;
                }
                return std::nullopt;
            });
        EXPECT_EQ(result.value, c.value);
        EXPECT_EQ(logged(lines, "info", "stopped with error"), c.stops);
        EXPECT_EQ(result.log, kConsoleLine);
        // The browser was stopped: BrowserTest checks that no child remains.
    }
}

TEST_F(InjectionRunTest, WithoutAShellTheRunEndsAtOnce) {
    zelto_test::LoggerLines lines(logging::loggers::browser_injection());
    const auto result =
        run("", {Command{"load", "wait", 10s, 60s}}, {}, browse_test::missing_shell());
    EXPECT_EQ(result.value, Value(std::unexpected(Error::BrowserNotStarted)));
    EXPECT_EQ(lines.lines(), std::vector<std::string>{"[info] wait_started 3"});
    EXPECT_EQ(result.log, "");
}

}  // namespace
