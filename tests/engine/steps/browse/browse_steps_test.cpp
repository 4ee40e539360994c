// Steps 19 and 20 of the browsing test, with the fake child as the headless
// shell: the loop over the pages (samples, figures, events, next step) for
// each way it can end, and the closing of the browse part.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/event_loop/timer.h"
#include "engine/steps/browse/browse_stats_step.h"
#include "engine/steps/browse/browse_urls_step.h"
#include "engine/steps/framework/step_fixture.h"
#include "engine/tests/browse/browse_fixture.h"
#include "engine/tests/browse/recording_view.h"

namespace {

using namespace std::chrono_literals;
using step_manager::BaseStep;
using step_manager::StepId;
using steps_test::Outcome;
namespace step = test_manager::step;

// Every browser of these runs (the warm-up's too, which is 128 x 128): a
// frame, then the page's figures.
constexpr const char* kLoadingPage = "observe;frames 1 128x128 quiet;loaded 300 120 2048 200;serve";

// Runs a browse step on the fixture's event loop with real child processes. The defaults leave no
// pause between pages, so a test that is about waiting sets its own times.
class BrowseUrlsStepTest : public steps_test::StepsFixture {
protected:
    BrowseUrlsStepTest() {
        // The browse part is optional in the test data, and the tests and part() dereference it
        // without a check.
        data.test->browse.emplace();
        auto& browse = data.test->config.browse;
        browse.urlTimeout.value = 10000;
        browse.globalTimeout.value = 60000;
        browse.idleTimeBeforeNextUrl.value = 0;
        browse.minTimeBetweenUrlsStarts.value = 0;
    }
    // However a run ended, its browser processes must be gone by now; a child left over would also
    // disturb the next test.
    void TearDown() override { EXPECT_FALSE(headless_test::has_children()); }

    // Page i gets the id 100 + i and the address ending in /i, so a sample's urlId of 101 belongs
    // to page 1.
    void add_pages(int count) {
        for (int i = 0; i < count; ++i) {
            run_state.browsePages.push_back(
                {100 + i, *network::Url::parse("http://page.example/" + std::to_string(i))});
        }
    }

    // The registry owns the step and the reference points into it. The successor 0 is a filler:
    // the tests expect 20 or 36, which the step picks itself.
    step::BrowseUrlsStep& add_step(step::BrowseUrlsStep::BrowserLocator locate) {
        return static_cast<step::BrowseUrlsStep&>(
            runner.registry().add(std::make_unique<step::BrowseUrlsStep>(
                &runner, &events, &data, &run_state, StepId{0}, factory, std::move(locate))));
    }
    static step::BrowseUrlsStep::BrowserLocator shell_at(std::filesystem::path path) {
        return [path] { return std::expected<std::filesystem::path, std::string>(path); };
    }

    // Collecting the task runs the step up to its first wait, so the timer check sees what the
    // step did at its start. The loop then drives the rest, with 60 s as the limit for a run that
    // hangs.
    Outcome<BaseStep::Result> execute(step::BrowseUrlsStep& browse_step) {
        timer.start();
        Outcome<BaseStep::Result> out;
        auto waiter = steps_test::collect(browse_step.execute(timer), out);
        EXPECT_FALSE(timer.isRunning());  // the step never freezes
        EXPECT_TRUE(loop.run_until([&] { return out.finished; }, 60s));
        return out;
    }

    std::vector<zelto::TestStatusType> statuses() const {
        std::vector<zelto::TestStatusType> out;
        for (const auto& sample : data.test->browse->samples) {
            out.push_back(sample.status);
        }
        return out;
    }

    const zelto::pimpl::TestBrowse& part() const { return *data.test->browse; }

    zelto::Timer timer{10s, true};
    std::vector<std::unique_ptr<zelto_test::RecordingView>> views;
    // The fixture keeps each view and hands out a plain pointer, so a test can still inspect the
    // views after the run. One entry in views stands for one request by the step.
    test::ViewFactory factory = [this](std::uint32_t, std::uint32_t) {
        views.push_back(std::make_unique<zelto_test::RecordingView>(
            zelto::ViewContainer::ImageConfig{0, 128, 128}));
        return views.back().get();
    };
};

TEST_F(BrowseUrlsStepTest, EveryPageLoadsInTurnAndTheRunGoesOnToItsStatistics) {
    add_pages(3);
    auto env = zelto_test::ScopedEnv("PAGE_PROBE_FAKE_SCRIPT", kLoadingPage);
    auto& browse_step = add_step(shell_at(browse_test::fake_shell()));

    const auto out = execute(browse_step);

    EXPECT_EQ(out.value, BaseStep::Result(StepId{20}));
    EXPECT_EQ(statuses(), std::vector<zelto::TestStatusType>(3, zelto::TestStatusOk));
    const auto& samples = part().samples;
    ASSERT_EQ(samples.size(), 3U);
    // Progress counts finished pages over all pages: 1 of 3 is 33.3, 2 of 3 is 66.7, and the last
    // must be exactly 100.
    EXPECT_DOUBLE_EQ(samples[0].progress, 100.0 / 3);
    EXPECT_DOUBLE_EQ(samples[1].progress, 200.0 / 3);
    EXPECT_EQ(samples[2].progress, 100.0);
    EXPECT_EQ(samples[1].url, "http://page.example/1");
    EXPECT_EQ(samples[1].urlId, 101U);
    EXPECT_EQ(samples[2].loadingTime, 300U);
    EXPECT_EQ(part().performanceRateAverage, 97.0);
    // Sums over the pages, each of which reports the same figures: 3 x 300 = 900 elapsed and 3 x
    // 2048 bytes.
    EXPECT_EQ(part().timeElapsed, 900U);
    EXPECT_EQ(part().bytesTransferred, 3U * 2048);
    EXPECT_EQ(data.test->globalBytesTransferred, 3U * 2048);
    EXPECT_EQ(part().globalProgress, 100.0);
    EXPECT_EQ(part().timeBeforeNextUrl, 0U);
    EXPECT_EQ(part().status, zelto::TestStatusNone);
    // 35300 comes once for the run, then 35400, 35420 and 35430 for each page in turn.
    EXPECT_EQ(recorder.ids, (std::vector<int>{35300, 35400, 35420, 35430, 35400, 35420, 35430,
                                              35400, 35420, 35430}));
    // One view for each page: the warm-up asks for none, although it starts a browser too.
    ASSERT_EQ(views.size(), 3U);
    for (const auto& view : views) {
        EXPECT_EQ(view->releases, 1);
        EXPECT_EQ(view->frames(), 1U);
    }
}

// The page's 1000 ms already exceed the 500 ms wanted between two starts, so that rule adds
// nothing and the idle time of 200 ms is what remains to wait.
TEST_F(BrowseUrlsStepTest, TheWaitAfterASlowPageIsTheIdleTime) {
    add_pages(2);
    data.test->config.browse.minTimeBetweenUrlsStarts.value = 500;  // a page takes 1000 ms
    data.test->config.browse.idleTimeBeforeNextUrl.value = 200;
    std::vector<std::uint32_t> countdown;
    // Reads the countdown at the moment of the event, since the field changes as the run goes on.
    // The recorder has to stay in scope until execute returns.
    steps_test::OnEvent record(events, 35430,
                               [&] { countdown.push_back(part().timeBeforeNextUrl); });
    auto env = zelto_test::ScopedEnv("PAGE_PROBE_FAKE_SCRIPT", kLoadingPage);

    const auto out = execute(add_step(shell_at(browse_test::fake_shell())));

    EXPECT_EQ(out.value, BaseStep::Result(StepId{20}));
    EXPECT_EQ(countdown, (std::vector<std::uint32_t>{200, 200}));
}

// The three cases fail at different depths. Without a folder the run leaves for 36 before it has
// any sample. With a missing shell each page gets an error sample and the run still goes on to 20.
// With no global time each page is skipped without page events, and here the part itself is marked
// as timed out.
TEST_F(BrowseUrlsStepTest, ARunThatCannotTestItsPagesStillAccountsForEach) {
    struct Case {
        const char* name;
        bool locate;         // false: no folder for the shell
        bool shell_present;  // at the path found
        std::uint32_t global_timeout;
        StepId next;
        std::vector<zelto::TestStatusType> statuses;
        zelto::TestStatusType part_status;
        std::vector<int> events;
        const char* log_line;
    };
    const Case cases[] = {
        {"no folder for the shell",
         false,
         false,
         60000,
         36,
         {},
         zelto::TestStatusNone,
         {35300, 35440},
         "[step] [error] Failed to find browser executable path: no engine folder"},
        {"the shell is missing",
         true,
         false,
         60000,
         20,
         {zelto::TestStatusError, zelto::TestStatusError},
         zelto::TestStatusNone,
         {35300, 35400, 35440, 35420, 35430, 35400, 35440, 35420, 35430},
         "[step] [info] testing url http://page.example/1"},
        {"global time-out 0",
         true,
         true,
         0,
         20,
         {zelto::TestStatusSkip, zelto::TestStatusSkip},
         zelto::TestStatusTimeout,
         {35300},
         "[step] [info] global timeout, skipping url http://page.example/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the samples, pages, recorded events and log of the
        // previous case have to go before the next one starts.
        data.test->browse.emplace();
        data.test->config.browse.globalTimeout.value = c.global_timeout;
        run_state.browsePages.clear();
        add_pages(2);
        recorder.ids.clear();
        zelto_test::LogCapture::clear();
        auto env = zelto_test::ScopedEnv("PAGE_PROBE_FAKE_SCRIPT", kLoadingPage);
        // The lambda converts to the locator type that shell_at returns, which gives both branches
        // one type.
        step::BrowseUrlsStep::BrowserLocator locate =
            c.locate ? shell_at(c.shell_present ? browse_test::fake_shell()
                                                : browse_test::missing_shell())
                     : [] {
                           return std::expected<std::filesystem::path, std::string>(
                               std::unexpected("no engine folder"));
                       };

        const auto out = execute(add_step(locate));

        EXPECT_EQ(out.value, BaseStep::Result(c.next));
        EXPECT_EQ(statuses(), c.statuses);
        EXPECT_EQ(part().status, c.part_status);
        // The first case has no samples at all, so the average must also come out as 0 when there
        // is nothing to divide by.
        EXPECT_EQ(part().performanceRateAverage, 0.0);
        EXPECT_EQ(recorder.ids, c.events);
        EXPECT_TRUE(logs.contains(c.log_line));
    }
}

TEST_F(BrowseUrlsStepTest, AnInterruptDuringAPageSkipsTheRestWithoutWaiting) {
    add_pages(4);
    auto env = zelto_test::ScopedEnv("PAGE_PROBE_FAKE_SCRIPT", kLoadingPage);
    auto& browse_step = add_step(shell_at(browse_test::fake_shell()));
    // Written out instead of calling execute(), which returns only when the step has finished and
    // leaves no moment to interrupt it.
    timer.start();
    Outcome<BaseStep::Result> out;
    auto waiter = steps_test::collect(browse_step.execute(timer), out);

    // The second page has shown its frame; its figures come 1000 ms later.
    ASSERT_TRUE(loop.run_until([&] { return views.size() == 2 && views[1]->frames() == 1; }));
    browse_step.interrupt();
    // Uses the loop's default limit rather than the 60 s of execute(): an interrupted step has to
    // end promptly.
    ASSERT_TRUE(loop.run_until([&] { return out.finished; }));

    EXPECT_EQ(out.value, BaseStep::Result(StepId{36}));
    EXPECT_EQ(statuses(),
              (std::vector<zelto::TestStatusType>{zelto::TestStatusOk, zelto::TestStatusAborted,
                                                  zelto::TestStatusSkip, zelto::TestStatusSkip}));
    // The interrupted page counts in the average with its rate of 0.
    EXPECT_EQ(part().performanceRateAverage, 97.0 / 2);
    // The interrupted page reports 30500 and still closes with 35420, but no 35430 follows because
    // there is no wait for a next page. The skipped pages add no events.
    EXPECT_EQ(recorder.ids, (std::vector<int>{35300, 35400, 35420, 35430, 35400, 30500, 35420}));
    EXPECT_EQ(views.size(), 2U);
    EXPECT_TRUE(logs.contains("[step] [info] skipping url http://page.example/3"));
}

// Only a part without a status becomes Ok; a time-out or an abort recorded by the page loop must
// survive the closing.
TEST_F(BrowseUrlsStepTest, ClosingTheBrowsePartKeepsAStatusItWasGiven) {
    struct Case {
        zelto::TestStatusType before;
        zelto::TestStatusType after;
    };
    const Case cases[] = {
        {zelto::TestStatusNone, zelto::TestStatusOk},
        {zelto::TestStatusTimeout, zelto::TestStatusTimeout},
        {zelto::TestStatusAborted, zelto::TestStatusAborted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        data.test->browse->status = c.before;
        recorder.ids.clear();
        // Whatever successor the chain gave it, the step goes on to the pause.
        auto& stats = static_cast<step::BrowseStatsStep&>(
            runner.registry().add(std::make_unique<step::BrowseStatsStep>(&runner, &events, &data,
                                                                          &run_state, StepId{99})));
        timer.start();
        Outcome<BaseStep::Result> out;
        auto waiter = steps_test::collect(stats.execute(timer), out);

        // Asserted without running the loop: this step finishes within the call, with nothing to
        // wait for.
        ASSERT_TRUE(out.finished);
        EXPECT_EQ(out.value, BaseStep::Result(StepId{21}));
        EXPECT_EQ(data.test->browse->status, c.after);
        EXPECT_EQ(recorder.ids, (std::vector<int>{35500, 35510}));
    }
}

}  // namespace
