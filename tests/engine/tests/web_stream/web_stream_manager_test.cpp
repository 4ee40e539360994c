// One web player run against the fake child as the headless shell: how each
// way of ending it shows in its status, that messages after the end are never
// handled, that the view goes back once, and the engine-storage exchange.
#include "engine/tests/web_stream/web_stream_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/tests/browse/browse_fixture.h"
#include "engine/tests/browse/recording_view.h"
#include "engine/tests/web_stream/player_events.h"
#include "support/event_recorder.h"

namespace {

using namespace std::chrono_literals;
namespace ws = test_manager::web_stream;
using utils::event_loop::ResumeReason;

constexpr const char* kStatsMessage =
    R"(send {"event":36510,"jsLog":"final","data":{"status":1001,"bytesTransferred":9000}})";

// Holds what a run needs to outlive it: the cancel scope, the event manager with its recorder, the
// test whose stream part is updated, and the views handed out. Tests adjust player, view_config or
// views first and then start a run.
class WebStreamManagerTest : public browse_test::BrowseTest {
protected:
    WebStreamManagerTest() {
        // Run's constructor dereferences test.stream, so it has to hold a value before a run is
        // built.
        test.stream.emplace();
        player.baseUrl = *network::Url::parse("https://player.example/base/");
        player.maxInitMs = 10000;
        // The quotes belong to the template; the stored value is put between them already escaped.
        player.engineStorageScript = R"(restore("{{JSON}}"))";
    }

    // One run under `scope` with `views`; `script` is the fake child's.
    struct Run {
        // The manager receives the context both by pointer and as an argument, so context is
        // declared first: it is built before the manager and destroyed after it.
        Run(WebStreamManagerTest& t)
            : context(&t.scope,
                      {&t.test.config.stream, &t.test, &*t.test.stream, &t.events, &t.phase}),
              manager(&context, browse_test::fake_shell(), t.test.config.stream, t.player,
                      "data:text/html;charset=UTF-8;base64,", "player script", context,
                      t.loop.delegate()) {}

        ws::PlayerContext context;
        ws::Manager manager;
    };

    // Plays one run to its end and returns its result. The object from script() is held until
    // then. A run that yields no value comes back as NoResult, a status that no test here expects,
    // so the status check fails instead of an empty optional being read.
    ws::Manager::Result play(const std::string& script) {
        auto env = this->script(script);
        Run run(*this);
        auto out = finish(run.manager.run(views));
        return out.value.value_or(ws::Manager::Result{ResumeReason::NoResult, {}, {}});
    }

    // The size check does not stop the test, so at() is used: with no view made it throws instead
    // of reading past the end.
    zelto_test::RecordingView& only_view() {
        EXPECT_EQ(made.size(), 1U);
        return *made.at(0);
    }

    utils::event_loop::AsyncScope scope;
    event::EventManager events;
    zelto_test::EventRecorder recorder{events};
    zelto::pimpl::Test test;
    event::EventId phase = event::compact_index(zelto::ZeltoEventTestStreamFetch);
    test::WebPlayer player;
    zelto::ViewContainer::ImageConfig view_config{0, 64, 48};
    // Owns the views, while the factory passes out plain pointers. They therefore survive the run,
    // and their release and frame counts can be read afterwards.
    std::vector<std::unique_ptr<zelto_test::RecordingView>> made;
    // Ignores the requested size and reads view_config at the time of the call, so a test may
    // change the config after the fixture is built.
    ws::Manager::ViewFactory views = [this](std::uint32_t, std::uint32_t) {
        made.push_back(std::make_unique<zelto_test::RecordingView>(view_config));
        return made.back().get();
    };
};

TEST_F(WebStreamManagerTest, EachEndOfTheRunGivesItsStatus) {
    struct Case {
        const char* name;
        const char* script;
        std::uint32_t start_limit;
        ResumeReason status;
    };
    // Kept in a named string because the table stores only its c_str() pointer, which must stay
    // valid through the loop.
    const std::string stats = std::string("observe;") + kStatsMessage + ";serve";
    // Only the last case lowers the start limit, to 200, so that its silent browser runs into it;
    // the others keep 10000 and must end for their own reason.
    const Case cases[] = {
        {"final statistics", stats.c_str(), 10000, ResumeReason::Ok},
        {"a failing page event", R"(observe;send {"event":36440};serve)", 10000,
         ResumeReason::Error},
        {"the page failed to load", "observe;load-error;serve", 10000, ResumeReason::Error},
        {"the browser ended on its own", R"(observe;send {"action":"ping"};exit 0)", 10000,
         ResumeReason::Error},
        {"the browser never started", "exit 0", 10000, ResumeReason::Error},
        {"the start limit passed", "observe-silent;serve", 200, ResumeReason::Timeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // only_view() expects exactly one view, so those of the previous case have to go first.
        made.clear();
        player.maxInitMs = c.start_limit;
        const ws::Manager::Result result = play(c.script);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(only_view().releases, 1);
        EXPECT_EQ(only_view().frames_after_release, 0);
        EXPECT_FALSE(headless_test::has_children());
    }
}

TEST_F(WebStreamManagerTest, TheRunCarriesThePageLogConsoleFramesAndLaunchOptions) {
    const ws::Manager::Result result =
        play(std::string("observe;echo-observe;frames 2 64x48 quiet;console 1 7 page.js hello;") +
             kStatsMessage + ";serve");

    EXPECT_EQ(result.status, ResumeReason::Ok);
    EXPECT_EQ(result.jsLog, "final");
    EXPECT_EQ(result.browserConsole, "[Console @page.js:7] hello\n");
    EXPECT_EQ(only_view().frames(), 2U);
    EXPECT_EQ(only_view().sizes.at(0), 64U * 48 * 3);
    EXPECT_TRUE(log.contains("second=https://player.example/base/"));
    EXPECT_TRUE(log.contains("text=player script"));
    EXPECT_TRUE(log.contains("url=data:text/html;charset=UTF-8;base64,"));
    EXPECT_EQ(recorder.ids, (std::vector<int>{36410, 36510}));
    EXPECT_EQ(test.stream->status, zelto::TestStatusOk);
}

TEST_F(WebStreamManagerTest, WhyThePagesMediaFailedReachesTheResultAndTheEnginesLog) {
    // Chromium's refusal of plain-http media on a private address is a console
    // error of the page, and said nowhere else; the page's own lines at lower
    // levels stay out of the host's log.
    const ws::Manager::Result result = play(
        std::string("observe;console 1 7 page.js starting;"
                    "console 3 0 http://10.0.0.2/clip_240.mp4 Access to video blocked: the request "
                    "client is not a secure context;") +
        R"(send {"event":36420,"data":{"status":1003,"resolution":240}};)" + kStatsMessage +
        ";serve");

    EXPECT_EQ(result.status, ResumeReason::Ok);
    const std::string refusal =
        "[Console @http://10.0.0.2/clip_240.mp4:0] Access to video blocked: the request client "
        "is not a secure context";
    // Both console lines reach the result in order, but only the one sent with level 3 is copied
    // to the engine's log, and just once. The 36420 message in between does not end the run: the
    // statistics after it still give Ok.
    EXPECT_EQ(result.browserConsole, "[Console @page.js:7] starting\n" + refusal + "\n");
    EXPECT_EQ(log.count("browser console: " + refusal), 1U);
    EXPECT_FALSE(log.contains("starting"));
}

TEST_F(WebStreamManagerTest, MessagesAfterTheEndAreNeverHandled) {
    const ws::Manager::Result result = play(
        std::string("observe;") + kStatsMessage +
        R"(;send {"event":36430,"data":{"wait":5},"jsLog":"late"};send {"event":36440};serve)");

    // Two messages follow the statistics: 36430 with a log and a wait of its own, and 36440, which
    // on its own ends a run with Error. Each check looks for a trace they could leave: a changed
    // status, the log "late", a further event id or a stored wait.
    EXPECT_EQ(result.status, ResumeReason::Ok);
    EXPECT_EQ(result.jsLog, "final");
    EXPECT_EQ(recorder.ids, (std::vector<int>{36410, 36510}));
    EXPECT_EQ(test.stream->timeBeforeNextResolution, 0U);
}

// Does not use play(), which returns only once the run is over, because the cancel has to come in
// the middle. The script sends no statistics, so the page does not end the run first.
TEST_F(WebStreamManagerTest, AnInterruptEndsTheRunWithOneAndGivesTheViewBackOnce) {
    auto env = script("observe;log playing;serve");
    Run run(*this);
    zelto_test::Outcome<ws::Manager::Result> out;
    auto waiter = zelto_test::collect(run.manager.run(views), out);
    // Waiting for the page's log line makes sure that the cancel meets a running browser and not
    // one still starting; the view must not have been released by then.
    ASSERT_TRUE(loop.run_until([&] { return log.contains("browser log: playing"); }));
    EXPECT_EQ(only_view().releases, 0);

    scope.cancel(ResumeReason::Interrupted);
    ASSERT_TRUE(loop.run_until([&] { return out.finished; }, 60s));

    EXPECT_EQ(out.value->status, ResumeReason::Interrupted);
    EXPECT_EQ(only_view().releases, 1);
    EXPECT_FALSE(headless_test::has_children());
}

TEST_F(WebStreamManagerTest, ViewsThatCannotShowThePageFailTheRunWithoutABrowser) {
    struct Case {
        const char* name;
        bool no_view;
        zelto::ViewContainer::ImageConfig config;
        int releases;
    };
    // With no view there is nothing to give back, hence 0 releases. A view that was handed out but
    // cannot be used is still released once, even though no browser starts.
    const Case cases[] = {
        {"no view", true, {0, 64, 48}, 0},
        {"size 0", false, {0, 0, 0}, 1},
        {"unknown pixel format", false, {9, 64, 48}, 1},
    };
    // The first case replaces views with a factory that returns null, so the recording one is
    // saved here and restored for each case.
    const ws::Manager::ViewFactory recording = views;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        made.clear();
        // All cases expect the same critical line; without clearing, the line of an earlier case
        // would satisfy a later one.
        zelto_test::LogCapture::clear();
        view_config = c.config;
        views = recording;
        if (c.no_view) {
            views = [](std::uint32_t, std::uint32_t) -> zelto::ViewContainer* { return nullptr; };
        }
        const ws::Manager::Result result = play("observe;log started;serve");
        EXPECT_EQ(result.status, ResumeReason::Error);
        EXPECT_TRUE(
            log.contains("[test_manager.web_stream] [critical] Failed to allocate sws context"));
        EXPECT_FALSE(log.contains("browser log: started"));
        // Summed over made instead of asking only_view(), which would fail in the case where no
        // view exists.
        int releases = 0;
        for (const auto& view : made) {
            releases += view->releases;
        }
        EXPECT_EQ(releases, c.releases);
    }
}

TEST_F(WebStreamManagerTest, ThePageGetsTheStoredValueAndEmptyJsonBeforeAnyWasStored) {
    const ws::Manager::Result result =
        play(std::string("observe;script-console;") +
             R"(send {"action":"getEngineStorage"};scripts 1;)" +
             R"(send {"action":"setEngineStorage","engineStorage":{"k":"a\"b"}};)" +
             R"(send {"action":"getEngineStorage"};scripts 1;)" + kStatsMessage + ";serve");

    EXPECT_EQ(result.status, ResumeReason::Ok);
    // The fake child reports the scripts it is given as console lines. The first request finds
    // nothing stored and gets {}. After the set, the value {"k":"a\"b"} is escaped for the string
    // literal: its plain quotes become \" and the already escaped one becomes \\\".
    EXPECT_EQ(result.browserConsole,
              "[Console @fake-child:1] script restore(\"{}\")\n"
              R"([Console @fake-child:1] script restore("{\"k\":\"a\\\"b\"}"))"
              "\n");
}

// A page may ask for the stored value at any rate: a script the browser has
// run is not kept for the rest of the run.
TEST_F(WebStreamManagerTest, StorageScriptsTheBrowserRanAreNotKept) {
    std::string steps = "observe;";
    for (int i = 0; i < 5; ++i) {
        steps += R"(send {"action":"getEngineStorage"};scripts 1;)";
    }
    auto env = script(steps + kStatsMessage + ";serve");
    Run run(*this);

    const auto out = finish(run.manager.run(views));

    EXPECT_EQ(out.value->status, ResumeReason::Ok);
    // Five scripts were run, so keeping them all would give 5; the bound of 1 leaves room for the
    // latest one.
    EXPECT_LE(run.manager.heldStorageScripts(), 1U);
}

}  // namespace
