// One page of the browsing test in the fake child: the sample, the events and
// the view for every way a page run ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/event_manager/event_manager.h"
#include "engine/tests/browse/browse_fixture.h"
#include "engine/tests/browse/browse_test_manager.h"
#include "engine/tests/browse/recording_view.h"
#include "support/event_recorder.h"

namespace {

using utils::event_loop::ResumeReason;
using ImageConfig = zelto::ViewContainer::ImageConfig;

// Format 0, 64 wide, 32 high: one frame for it takes 64 * 32 * 3 = 6144 bytes.
constexpr ImageConfig kView{0, 64, 32};
constexpr const char* kPage = "http://page.example/a";

// Holds everything a page run reads or writes, so a test sets the fields, runs the page and then
// reads the sample, the event ids and the view. The recorder listens on `events` and is therefore
// declared after it.
class PageRunTest : public browse_test::BrowseTest {
protected:
    PageRunTest() { reset(); }

    // Lets one test run several pages as if each were the first. `test = {}` also empties the
    // browse record, which has to be filled again because the run adds to its totals. `config`
    // keeps its values, so a loop that depends on the time-out sets it for each case.
    void reset() {
        test = {};
        test.browse.emplace();
        sample = {};
        recorder.ids.clear();
        view.reset();
        view_config = kView;
        asked_sizes.clear();
    }

    utils::async::Task<ResumeReason> run_page(const std::filesystem::path& shell) {
        const test_manager::browse::PageRunInputs inputs{&step, &events, &test, &views};
        return test_manager::browse::runUrl(inputs, config, sample, *network::Url::parse(kPage),
                                            shell);
    }

    utils::event_loop::AsyncScope step;  // stands for the browse step
    event::EventManager events;
    zelto_test::EventRecorder recorder{events};
    zelto::pimpl::Test test;
    zelto::pimpl::TestConfigBrowse config;
    zelto::pimpl::TestBrowseSample sample;

    std::optional<zelto_test::RecordingView> view;
    std::optional<ImageConfig> view_config;  // none: the host gives no view
    std::vector<std::pair<std::uint32_t, std::uint32_t>> asked_sizes;
    // The size is noted before the choice, so a refused request is recorded too. The view
    // remembers the thread it is built on as the loop thread, and its later thread checks compare
    // against that. Both returns are cast because a lambda without a stated return type needs them
    // to agree.
    test_manager::browse::ViewFactory views = [this](std::uint32_t width, std::uint32_t height) {
        asked_sizes.emplace_back(width, height);
        if (!view_config) {
            return static_cast<zelto::ViewContainer*>(nullptr);
        }
        view.emplace(*view_config);
        return static_cast<zelto::ViewContainer*>(&*view);
    };
};

TEST_F(PageRunTest, EveryOutcomeOfAPageGivesItsSampleAndEvents) {
    // The defaults describe a page that ends well; a case names only what differs from that.
    struct Case {
        const char* name;
        const char* script;
        bool shell_present = true;
        std::optional<ImageConfig> view = kView;
        std::uint32_t url_timeout = 10000;
        ResumeReason result = ResumeReason::Ok;
        zelto::TestStatusType status = zelto::TestStatusOk;
        bool browse_error = false;  // 35440 between 35400 and 35420
        bool no_converter = false;  // "Failed to allocate sws context"
    };
    // Two kinds of ending are kept apart. When the browser ran but the page timed out or failed to
    // load, the run still returns Ok and only the sample's status tells. When the run could not be
    // set up, for want of a shell or a usable view, it returns Error and raises 35440 as well.
    const Case cases[] = {
        {.name = "no result within the time-out",
         .script = "observe;serve",
         .url_timeout = 300,
         .status = zelto::TestStatusTimeout},
        {.name = "load error",
         .script = "observe;load-error;serve",
         .status = zelto::TestStatusError},
        {.name = "no headless shell",
         .script = "observe;serve",
         .shell_present = false,
         .result = ResumeReason::Error,
         .status = zelto::TestStatusError,
         .browse_error = true},
        {.name = "a pixel format outside 0 to 5",
         .script = "observe;serve",
         .view = ImageConfig{6, 64, 32},
         .result = ResumeReason::Error,
         .status = zelto::TestStatusError,
         .browse_error = true,
         .no_converter = true},
        {.name = "an empty view",
         .script = "observe;serve",
         .view = ImageConfig{0, 0, 0},
         .result = ResumeReason::Error,
         .status = zelto::TestStatusError,
         .browse_error = true,
         .no_converter = true},
        {.name = "no view",
         .script = "observe;serve",
         .view = std::nullopt,
         .result = ResumeReason::Error,
         .status = zelto::TestStatusError,
         .browse_error = true,
         .no_converter = true},
        // Without a frame after the page's result, the result stands once
        // what is left of the time-out has passed.
        {.name = "loaded without a frame",
         .script = "observe;loaded 100 50 10 200;serve",
         .url_timeout = 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // The captured log outlives a case. Without this, the converter message of one case would
        // be found again in the next, where it must be absent.
        zelto_test::LogCapture::clear();
        view_config = c.view;
        config.urlTimeout.value = c.url_timeout;
        auto env = script(c.script);

        const auto out = finish(
            run_page(c.shell_present ? browse_test::fake_shell() : browse_test::missing_shell()));

        EXPECT_EQ(out.value, c.result);
        EXPECT_EQ(sample.status, c.status);
        const std::vector<int> expected_events =
            c.browse_error ? std::vector<int>{35400, 35440, 35420} : std::vector<int>{35400, 35420};
        EXPECT_EQ(recorder.ids, expected_events);
        // Exactly one request with no size of its own, even in the case where the shell is
        // missing.
        EXPECT_EQ(asked_sizes, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 0}}));
        EXPECT_EQ(log.contains("[test_manager.browse] [critical] Failed to allocate sws context"),
                  c.no_converter);
        // Only the case without a view skips this. A view that was refused for its format or size
        // must still be released once.
        if (view) {
            EXPECT_EQ(view->releases, 1);
            EXPECT_FALSE(view->off_loop_thread);
        }
        // A failed page leaves the rate at zero and adds nothing to the totals of the test.
        if (c.status != zelto::TestStatusOk) {
            EXPECT_EQ(sample.performanceRate, 0.0);
            EXPECT_EQ(test.browse->bytesTransferred, 0U);
        }
        // Checked in every case, so no way of ending may leave a browser process behind.
        EXPECT_FALSE(headless_test::has_children());
    }
}

TEST_F(PageRunTest, ALoadedPageGivesItsFiguresAndShowsItsFramesBeforeTheViewGoes) {
    config.urlTimeout.value = 10000;
    // Totals from earlier pages, to show that the run adds and does not overwrite: 1000 + 2500 =
    // 3500 ms, 50 + 4096 = 4146 bytes for browsing and 70 + 4096 = 4166 for the whole test.
    test.browse->timeElapsed = 1000;
    test.browse->bytesTransferred = 50;
    test.globalBytesTransferred = 70;
    auto env = script("observe;frames 2 64x32 quiet;loaded 2500 1200 4096 200;serve");

    const auto out = finish(run_page(browse_test::fake_shell()));

    EXPECT_EQ(out.value, ResumeReason::Ok);
    EXPECT_EQ(sample.status, zelto::TestStatusOk);
    EXPECT_EQ(sample.loadingTime, 2500U);
    EXPECT_EQ(sample.firstContentfulPaint, 1200U);
    EXPECT_EQ(sample.bytesTransferred, 4096U);
    EXPECT_EQ(sample.performanceRate, 75.0);
    EXPECT_EQ(test.browse->timeElapsed, 3500U);
    EXPECT_EQ(test.browse->bytesTransferred, 4146U);
    EXPECT_EQ(test.globalBytesTransferred, 4166U);
    EXPECT_EQ(recorder.ids, (std::vector<int>{35400, 35420}));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->sizes, (std::vector<std::size_t>{64 * 32 * 3, 64 * 32 * 3}));
    EXPECT_EQ(view->releases, 1);
    EXPECT_EQ(view->frames_after_release, 0);
    EXPECT_TRUE(log.contains("[test_manager.browse] [info] loaded url " + std::string(kPage) +
                             " in 2500ms, first contentful paint at 1200ms, loaded 4096 bytes"));
}

TEST_F(PageRunTest, AnInterruptedPageIsAbortedAndCarriesTheInterrupt) {
    for (const bool before_start : {true, false}) {
        SCOPED_TRACE(before_start ? "before the browser started" : "while the page loads");
        reset();
        // A scope of its own for each round, since the first round cancels it before the page
        // starts and the second needs one that is not cancelled yet.
        utils::event_loop::AsyncScope interrupted_step;
        auto env = script("observe;frames 1 64x32 quiet;serve");
        const test_manager::browse::PageRunInputs inputs{&interrupted_step, &events, &test, &views};
        if (before_start) {
            interrupted_step.cancel(ResumeReason::Interrupted);
        }
        browse_test::Outcome<ResumeReason> out;
        auto waiter = browse_test::collect(
            test_manager::browse::runUrl(inputs, config, sample, *network::Url::parse(kPage),
                                         browse_test::fake_shell()),
            out);
        if (!before_start) {
            // The first frame proves that the browser is running and the page is being shown, so
            // the cancel hits the middle of the run.
            ASSERT_TRUE(loop.run_until([&] { return view && view->frames() == 1; }));
            interrupted_step.cancel(ResumeReason::Interrupted);
        }
        ASSERT_TRUE(loop.run_until([&] { return out.finished; }));

        EXPECT_EQ(out.value, ResumeReason::Interrupted);
        EXPECT_EQ(sample.status, zelto::TestStatusAborted);
        EXPECT_EQ(recorder.ids, (std::vector<int>{35400, 35420}));
        // Holds for both rounds: even a step cancelled beforehand asks for its view and gives it
        // back.
        EXPECT_EQ(view->releases, 1);
    }
}

TEST_F(PageRunTest, AChildKilledDuringThePageEndsItAtTheTimeOut) {
    config.urlTimeout.value = 1000;
    auto env = script("observe;pid;serve");
    browse_test::Outcome<ResumeReason> out;
    auto waiter = browse_test::collect(run_page(browse_test::fake_shell()), out);
    const std::string prefix = "[test_manager.browse] [info] browser log: pid ";
    std::optional<int> pid;
    // The fake child's `pid` step reaches the test only as a browser log line, so the captured log
    // is searched again on each poll until the number after the prefix can be read.
    ASSERT_TRUE(loop.run_until([&] {
        for (const zelto_test::Line& line : zelto_test::LogCapture::lines()) {
            if (const auto at = line.text.find(prefix); at != std::string::npos) {
                pid = std::stoi(line.text.substr(at + prefix.size()));
            }
        }
        return pid.has_value();
    }));

    // A result of 0 confirms that the process still existed. The death does not end the page
    // early: the run waits out its 1000 ms and reports a time-out, with Ok as its own result.
    ASSERT_EQ(::kill(*pid, SIGKILL), 0);
    ASSERT_TRUE(loop.run_until([&] { return out.finished; }));

    EXPECT_EQ(out.value, ResumeReason::Ok);
    EXPECT_EQ(sample.status, zelto::TestStatusTimeout);
}

}  // namespace
