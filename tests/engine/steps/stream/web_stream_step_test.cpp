// Step 33 with the fake child as the headless shell (the warm-up's browser
// and the player's run the same script): where each outcome of the player
// leads, what the samples and the part are left at, where the page's logs go,
// and the step's interrupt.
#include "engine/steps/stream/web_stream_step.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/event_loop/timer.h"
#include "engine/steps/framework/step_fixture.h"
#include "engine/tests/browse/browse_fixture.h"
#include "engine/tests/browse/recording_view.h"

namespace {

using namespace std::chrono_literals;
using step_manager::BaseStep;
using step_manager::StepId;
using steps_test::Outcome;
namespace step = test_manager::step;

// The warm-up needs its page loaded; the player ignores that report.
constexpr const char* kWebStepScriptHead = "observe;loaded 10 5 100 200;";

// One send command of the fake child's script. The trailing semicolon ends the command, so a case
// can append further commands directly. The height of 240 is what the samples later show as their
// resolution.
constexpr const char* kInfo240 =
    R"(send {"event":36401,"data":{"width":426,"height":240,"host":"h","codec":"vp9",)"
    R"("codecId":"vp09","mime":"video/webm","fps":25}};)";

// The two fields of a sample that these tests judge. The defaulted equality lets a whole vector of
// expected samples be compared in one EXPECT_EQ.
struct WebSampleView {
    std::uint16_t resolution;
    zelto::TestStatusType status;
    friend bool operator==(const WebSampleView&, const WebSampleView&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints a sample as
// its resolution, a colon and its status instead of raw bytes. It has to stay in the same
// namespace as WebSampleView for that.
void PrintTo(const WebSampleView& sample, std::ostream* out) {
    *out << sample.resolution << ":" << sample.status;
}

// Prepares the data, the stream plan and the view factory that a WebStreamStep works on, and runs
// the step to its end on the test's loop. A test sets the fake child's script first, then calls
// add_step and execute, and finally reads the samples, the recorded events and the logs.
class WebStreamStepTest : public steps_test::StepsFixture {
protected:
    WebStreamStepTest() {
        data.test->stream.emplace();
        // The interrupt tests expect one sample for each of these resolutions, and the script test
        // expects one entry for each in the page's script. A change here therefore changes the
        // expected values there.
        data.test->config.stream.resolutions.value = {240, 480, 720};
        data.info.app.appPlatform = "desktop";
        data.info.app.engineVersion = "4.15.11.1";
        test::StreamPlan& plan = run_state.streamPlan.emplace();
        plan.video.code = "abc";
        test::WebPlayer& player = plan.video.webPlayer.emplace();
        player.baseUrl = *network::Url::parse("https://player.example/");
        // The page, like the two scripts below, is a template whose placeholder is filled in
        // before it reaches the browser. With the placeholder as the whole player script, the
        // logged text is exactly the expansion.
        player.html = "<p>{{VIDEO_ID}}</p>";
        player.script = "{{QUALITIES}}";
        player.maxInitMs = 10000;
        player.engineStorageScript = "{{JSON}}";
    }
    // Runs after every test, so a step that ends through success, failure or interrupt must have
    // got rid of its browser processes by then.
    void TearDown() override { EXPECT_FALSE(headless_test::has_children()); }

    // The registry takes ownership of the step. The returned reference is the same object cast
    // back to its real type, which the tests need for interrupt and currentPhase, so it is only
    // usable while the registry keeps the step.
    step::WebStreamStep& add_step(step::WebStreamStep::BrowserLocator locate) {
        return static_cast<step::WebStreamStep&>(
            runner.registry().add(std::make_unique<step::WebStreamStep>(
                &runner, &events, &data, &run_state, StepId{0}, factory, std::move(locate))));
    }
    // The usual case: a locator that succeeds and names the fake shell, so both the warm-up and
    // the player run the script from the environment.
    step::WebStreamStep& add_step() {
        return add_step([] {
            return std::expected<std::filesystem::path, std::string>(browse_test::fake_shell());
        });
    }

    // Starts the step, runs the optional callback while the step is under way, then drives the
    // loop until the result is in. The callback is the place to wait for an event and interrupt.
    // When the 60 seconds run out the expectation fails, but the unfinished outcome is still
    // returned.
    Outcome<BaseStep::Result> execute(step::WebStreamStep& web_step,
                                      const std::function<void()>& meanwhile = {}) {
        timer.start();
        Outcome<BaseStep::Result> out;
        // The waiter is kept in a variable although nothing reads it, so that the running step is
        // held until this function returns. The outcome is declared before it and so outlives it,
        // because the result is written there.
        auto waiter = steps_test::collect(web_step.execute(timer), out);
        EXPECT_FALSE(timer.isRunning());  // the step never freezes
        if (meanwhile) {
            meanwhile();
        }
        EXPECT_TRUE(loop.run_until([&] { return out.finished; }, 60s));
        return out;
    }

    // Reduces the step's samples to resolution and status, in their stored order, so the
    // expectations also check the order in which resolutions were added.
    std::vector<WebSampleView> samples() const {
        std::vector<WebSampleView> out;
        for (const auto& sample : data.test->stream->samples) {
            out.push_back({sample.resolution, sample.status});
        }
        return out;
    }

    zelto::Timer timer{10s, true};
    // Owns every view the factory hands out, since the factory returns a bare pointer. The size
    // tells how many views the step asked for, and a view must stay here until the step has
    // finished with it.
    std::vector<std::unique_ptr<zelto_test::RecordingView>> views;
    // Both requested dimensions are ignored; each call makes a fresh view with the same small
    // image, so that releases can be counted per view.
    test::ViewFactory factory = [this](std::uint32_t, std::uint32_t) {
        views.push_back(std::make_unique<zelto_test::RecordingView>(
            zelto::ViewContainer::ImageConfig{0, 64, 48}));
        return views.back().get();
    };
};

TEST_F(WebStreamStepTest, EachOutcomeOfThePlayerLeadsOnAndLeavesNothingAt1000) {
    // The sends are placed between the common head and the closing serve command. The events are
    // the complete recorded list in order, so an extra or missing report fails the case too.
    struct Case {
        const char* name;
        std::string sends;
        StepId next;
        std::vector<WebSampleView> samples;
        zelto::TestStatusType part;
        std::vector<int> events;
    };
    // The events hold more than the page sends. In the first case the page sends 36401, 36420 and
    // 36510, while the recorder also sees 36100 at the start and 36410 just before 36510. With
    // statistics the step leads on to 35, even when the 240 sample never got its own result and
    // ends as an error. The failures lead to 31: a sample already finished keeps its Ok, the one
    // still open becomes an error, and a page that never loaded leaves no sample at all.
    const Case cases[] = {
        {"the page's statistics",
         std::string(kInfo240) +
             R"(send {"event":36420,"data":{"status":1001,"resolution":240}};)" +
             R"(send {"event":36510,"data":{"status":1001}};)",
         35,
         {{240, zelto::TestStatusOk}},
         zelto::TestStatusOk,
         {36100, 36401, 36420, 36410, 36510}},
        {"statistics that leave a sample and the part at 1000",
         std::string(kInfo240) + R"(send {"event":36510,"data":{}};)",
         35,
         {{240, zelto::TestStatusError}},
         zelto::TestStatusOk,
         {36100, 36401, 36410, 36510}},
        {"a failing page event",
         std::string(kInfo240) + R"(send {"event":36440};)",
         31,
         {{240, zelto::TestStatusError}},
         zelto::TestStatusError,
         {36100, 36401, 36440}},
        {"the browser went away after one resolution",
         std::string(kInfo240) +
             R"(send {"event":36420,"data":{"status":1001,"resolution":240}};)" +
             R"(send {"event":36401,"data":{"width":854,"height":480,"host":"h","codec":"vp9",)" +
             R"("codecId":"vp09","mime":"video/webm","fps":25}};exit 0;)",
         31,
         {{240, zelto::TestStatusOk}, {480, zelto::TestStatusError}},
         zelto::TestStatusError,
         {36100, 36401, 36420, 36401}},
        {"the page failed to load", "load-error;", 31, {}, zelto::TestStatusError, {36100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the stream, the recorded events and the views are
        // renewed here. Without that, samples and ids of an earlier case would show up in the next
        // one's comparison.
        data.test->stream.emplace();
        recorder.ids.clear();
        views.clear();
        // The script has to be in the environment before the step starts its browser and to stay
        // there until the step ends, hence the variable that lives for the whole iteration.
        auto env =
            zelto_test::ScopedEnv("PAGE_PROBE_FAKE_SCRIPT", kWebStepScriptHead + c.sends + "serve");

        const auto out = execute(add_step());

        EXPECT_EQ(out.value, BaseStep::Result(c.next));
        EXPECT_EQ(samples(), c.samples);
        EXPECT_EQ(data.test->stream->status, c.part);
        EXPECT_EQ(data.test->stream->player, "chromium");
        EXPECT_EQ(recorder.ids, c.events);
        // An assertion rather than an expectation, because the next line indexes the vector. One
        // view is right although two browsers run: the warm-up asks for none. It must be released
        // exactly once, also when the page failed to load.
        ASSERT_EQ(views.size(), 1U);
        EXPECT_EQ(views[0]->releases, 1);
    }
}

TEST_F(WebStreamStepTest, ThePlayerGetsItsPageAndScriptAndItsLogsAreKept) {
    // The script has the child echo what it was given, print a console line and attach a page log
    // to the closing event, so a single run covers both what goes into the page and what comes
    // back.
    auto env = zelto_test::ScopedEnv(
        "PAGE_PROBE_FAKE_SCRIPT",
        std::string(kWebStepScriptHead) + "echo-observe;console 1 3 player.js ready;" +
            R"(send {"event":36510,"jsLog":"page says","data":{"status":1001}};serve)");

    const auto out = execute(add_step());

    EXPECT_EQ(out.value, BaseStep::Result(StepId{35}));
    // The page is handed over inside the URL itself as base64 data, not fetched from an address;
    // the player's base URL appears separately in the check for the second value.
    EXPECT_TRUE(logs.contains("url=data:text/html;charset=UTF-8;base64,PHA+YWJjPC9wPg=="));
    // Each configured resolution becomes one object, in the configured order. Only the last, 720,
    // has fastForward false; 240 and 480 have it true.
    EXPECT_TRUE(logs.contains(
        R"(text=[{"fastForward":true,"resolution":240},{"fastForward":true,"resolution":480},)"
        R"({"fastForward":false,"resolution":720}])"));
    EXPECT_TRUE(logs.contains("second=https://player.example/"));
    const test::StreamPlan& plan = *run_state.streamPlan;
    // Both logs are expected in two places, the stream plan and the stream document.
    EXPECT_EQ(plan.jsLog, "page says");
    // The script's "console 1 3 player.js ready" becomes this line: 3 is the number after the file
    // name, the leading 1 does not appear in the text, and a newline ends the entry.
    EXPECT_EQ(plan.browserLog, "[Console @player.js:3] ready\n");
    EXPECT_EQ(data.streamDocument.jsLog, "page says");
    EXPECT_EQ(data.streamDocument.browserConsole, "[Console @player.js:3] ready\n");
}

TEST_F(WebStreamStepTest, WithoutAWorkingBrowserTheStepEndsTheTest) {
    struct Case {
        const char* name;
        // True uses the fixture's locator for the fake shell; false uses one that returns an error
        // instead of a path.
        bool locate;
        const char* script;
        std::vector<int> events;
        const char* log_line;
    };
    // The two failures are told apart by their second event, 36130 without a path and 36120 for a
    // warm-up that did not load. Both come before the player, which is why no view may have been
    // requested. The second script has no loaded command, which the warm-up would need to succeed.
    const Case cases[] = {
        {"no folder for the shell",
         false,
         "observe;serve",
         {36100, 36130},
         "[step] [error] Failed to find browser executable path: no engine folder"},
        {"the warm-up page failed",
         true,
         "observe;load-error;serve",
         {36100, 36120},
         "[browser] [warning] browser warm up failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.ids.clear();
        auto env = zelto_test::ScopedEnv("PAGE_PROBE_FAKE_SCRIPT", c.script);
        // Both branches have to yield the same type, so the true branch is an empty locator that
        // is never handed to a step: the selection below calls the overload without arguments in
        // that case.
        step::WebStreamStep::BrowserLocator locate =
            c.locate ? step::WebStreamStep::BrowserLocator{} : [] {
                return std::expected<std::filesystem::path, std::string>(
                    std::unexpected("no engine folder"));
            };
        auto& web_step = c.locate ? add_step() : add_step(std::move(locate));

        const auto out = execute(web_step);

        EXPECT_EQ(out.value, BaseStep::Result(step_manager::kTestEndStep));
        EXPECT_EQ(recorder.ids, c.events);
        EXPECT_TRUE(logs.contains(c.log_line));
        EXPECT_TRUE(views.empty());
    }
}

TEST_F(WebStreamStepTest, AnInterruptAbortsThePlayingSampleSkipsTheRestAndReportsThePhase) {
    // No 36510 is sent, so the page never reports its end and the 240 sample is still playing when
    // the interrupt arrives.
    auto env =
        zelto_test::ScopedEnv("PAGE_PROBE_FAKE_SCRIPT", std::string(kWebStepScriptHead) + kInfo240 +
                                                            R"(send {"event":36500};serve)");
    auto& web_step = add_step();

    const auto out = execute(web_step, [&] {
        // Interrupting before 36500 is recorded would meet an earlier phase and change the
        // expected interruptStep. A failed assertion only leaves this lambda; the interrupt is
        // then not sent, and execute goes on to wait for the step.
        ASSERT_TRUE(loop.run_until([&] { return recorder.contains(36500); }, 60s));
        web_step.interrupt();
    });

    EXPECT_EQ(out.value, BaseStep::Result(StepId{35}));
    // The sample that was playing becomes aborted. 480 and 720 were never started, yet they get
    // entries of their own, so after an interrupt each configured resolution has a sample.
    EXPECT_EQ(samples(), (std::vector<WebSampleView>{{240, zelto::TestStatusAborted},
                                                     {480, zelto::TestStatusSkip},
                                                     {720, zelto::TestStatusSkip}}));
    EXPECT_EQ(data.test->stream->status, zelto::TestStatusAborted);
    // The same phase is kept in two forms: interruptStep holds the full event value, currentPhase
    // its compact index.
    EXPECT_EQ(data.test->interruptStep, zelto::ZeltoEventTestStreamStats);
    EXPECT_EQ(web_step.currentPhase(), event::compact_index(zelto::ZeltoEventTestStreamStats));
    EXPECT_EQ(recorder.ids, (std::vector<int>{36100, 36401, 36500, 30500}));
    ASSERT_EQ(views.size(), 1U);
    EXPECT_EQ(views[0]->releases, 1);
}

TEST_F(WebStreamStepTest, AnInterruptOutsideThePlayingPageReportsNoFailureOfItsOwn) {
    // Unlike in the outcome table, the script here is complete, because the warm-up case must
    // leave out the common head: with a loaded command the warm-up would finish before the
    // interrupt.
    struct Case {
        const char* name;
        std::string script;
        int interrupt_after;  // 0: at once, while the warm-up runs
        StepId next;
        std::vector<WebSampleView> samples;
        zelto::TestStatusType part;  // the engine's interrupt sets it otherwise
        std::vector<int> events;
    };
    // In the first case nothing was played, so all three resolutions are skipped and the test
    // ends. In the second the failing event has already made the 240 sample an error, and the
    // later interrupt does not turn that into aborted; it only adds the two skipped samples and
    // its own 30500.
    const Case cases[] = {
        {"during the warm-up",
         "observe;serve",
         0,
         step_manager::kTestEndStep,
         {{240, zelto::TestStatusSkip}, {480, zelto::TestStatusSkip}, {720, zelto::TestStatusSkip}},
         zelto::TestStatusNone,
         {36100, 30500}},
        // The browser takes its time to stop: the interrupt finds the player
        // done with its failure.
        {"while the browser stops after a failing page event",
         std::string(kWebStepScriptHead) + "mute-shutdown;" + kInfo240 +
             R"(send {"event":36440};serve)",
         36440,
         step_manager::kStreamPauseStep,
         {{240, zelto::TestStatusError},
          {480, zelto::TestStatusSkip},
          {720, zelto::TestStatusSkip}},
         zelto::TestStatusAborted,
         {36100, 36401, 36440, 30500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.test->stream.emplace();
        recorder.ids.clear();
        auto env = zelto_test::ScopedEnv("PAGE_PROBE_FAKE_SCRIPT", c.script);
        auto& web_step = add_step();

        const auto out = execute(web_step, [&] {
            // Zero interrupts right after the step has started. Otherwise the loop runs until the
            // given event is recorded, which puts the interrupt into the time the browser needs to
            // stop.
            if (c.interrupt_after != 0) {
                ASSERT_TRUE(
                    loop.run_until([&] { return recorder.contains(c.interrupt_after); }, 60s));
            }
            web_step.interrupt();
        });

        EXPECT_EQ(out.value, BaseStep::Result(c.next));
        EXPECT_EQ(samples(), c.samples);
        EXPECT_EQ(data.test->stream->status, c.part);
        EXPECT_EQ(recorder.ids, c.events);
    }
}

}  // namespace
