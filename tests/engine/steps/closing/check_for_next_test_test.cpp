// The last step of a run: no more tests, the wait for the next run, and an
// interrupt of that wait with and without a stop of the series.
#include "engine/steps/closing/check_for_next_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "closing_fixture.h"
#include "engine/steps/closing/next_test_wait.h"

namespace closing_test {
namespace {

namespace step = test_manager::step;
// The end of the run travels as the error side of the result, where a step that continues yields
// the id of its successor.
constexpr auto kEndOfRun = BaseStep::Result(std::unexpected(BaseStep::Error::EndOfRun));

// Start, now and due are in ticks of 100 ns, minimum and idle in milliseconds, so each millisecond
// adds 10,000 ticks. In the third row the start gives 600,000,000 and the idle time 595,000,000 +
// 10,000,000 = 605,000,000, which is later and wins.
TEST(NextTestDue, IsTheLaterOfTheMinimumSinceTheStartAndTheIdleTimeFromNow) {
    struct Case {
        std::int64_t start;
        std::uint32_t minimum;
        std::int64_t now;
        std::uint32_t idle;
        std::int64_t due;
    };
    const Case cases[] = {
        {0, 0, 1'000'000, 1000, 11'000'000},
        {0, 60000, 200'000'000, 1000, 600'000'000},     // 20 s run, 60 s apart: 40 s to go
        {0, 60000, 595'000'000, 1000, 605'000'000},     // the idle time wins near the end
        {0, 4'000'000'000u, 0, 0, 40'000'000'000'000},  // no 32-bit wrap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(step::next_test_due(c.start, c.minimum, c.now, c.idle), c.due);
    }
}

TEST_F(ClosingTest, WithoutANextRunTheSeriesEndsAtOnce) {
    struct Case {
        const char* name;
        zelto::TestType next;
        bool stop_series;
    };
    // Either condition is enough: no next type, or a stopped series even though a Speed run would
    // follow.
    const Case cases[] = {
        {"last run", zelto::TestType::None, false},
        {"series stopped", zelto::TestType::Speed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by the rows, so events of the row before would otherwise be
        // counted again.
        recorder.ids.clear();
        // The step clears both flags; without setting them again the second row would pass on what
        // the first left behind.
        data.test->running = true;
        data.info.testsActive = true;
        run_state.stopSeries = c.stop_series;
        auto& check = add<step::CheckForNextTest>(step_manager::kNoStep, queue.get(), c.next);

        Outcome<BaseStep::Result> out;
        start(check, out);

        ASSERT_TRUE(out.finished);  // no wait
        EXPECT_EQ(out.value, kEndOfRun);
        EXPECT_EQ(events_without_flush(), (std::vector<int>{30200, 30300}));
        EXPECT_FALSE(data.test->running);
        EXPECT_FALSE(data.info.testsActive);
    }
}

TEST_F(ClosingTest, TheNextRunIsAwaitedWhileTheHostSeesWhatComesAndWhen) {
    // With no minimum between starts, only the idle time decides when the wait ends.
    data.test->config.idleTimeBeforeNextTest.value = 1200;
    data.test->config.minTimeBetweenTestsStarts.value = 0;
    auto& check =
        add<step::CheckForNextTest>(step_manager::kNoStep, queue.get(), zelto::TestType::Browse);

    std::vector<zelto::TestType> next_seen;
    std::vector<std::uint32_t> left_seen;
    // The values are sampled inside the event because the step clears them when the wait ends.
    steps_test::OnEvent on_update(events, 30210, [&] {
        next_seen.push_back(data.info.nextTestType);
        left_seen.push_back(data.test->timeBeforeNextTest);
    });
    Outcome<BaseStep::Result> out;
    start(check, out);
    ASSERT_FALSE(out.finished);
    ASSERT_TRUE(loop.run_until([&] { return out.finished; }, 20s));

    EXPECT_EQ(out.value, kEndOfRun);
    // The full time at once, then what is left after each 500 ms tick.
    ASSERT_GE(left_seen.size(), 2u);
    EXPECT_LE(left_seen.front(), 1200u);
    // The lower bound leaves 100 ms for the time that passes before the first event.
    EXPECT_GE(left_seen.front(), 1100u);
    EXPECT_TRUE(std::ranges::is_sorted(left_seen, std::greater<>()));
    EXPECT_EQ(next_seen, std::vector<zelto::TestType>(left_seen.size(), zelto::TestType::Browse));
    // The number of updates depends on timing, so the expected list takes its length from what was
    // seen. It has no 30300, since the series goes on.
    std::vector<int> expected_events{30200};
    expected_events.insert(expected_events.end(), left_seen.size(), 30210);
    EXPECT_EQ(events_without_flush(), expected_events);
    // Back to nothing once the wait is over; the series stays active.
    EXPECT_EQ(data.info.nextTestType, zelto::TestType::None);
    EXPECT_EQ(data.test->timeBeforeNextTest, 0u);
    EXPECT_TRUE(data.info.testsActive);
    EXPECT_FALSE(data.test->running);
}

TEST_F(ClosingTest, ARunFollowedByAConfigurationOfTypeNoneWaitsForIt) {
    data.test->config.idleTimeBeforeNextTest.value = 60000;
    data.info.testsActive = true;
    // The trailing false is what makes this differ from a last run: type None alone ends the
    // series at once.
    auto& check = add<step::CheckForNextTest>(step_manager::kNoStep, queue.get(),
                                              zelto::TestType::None, false);

    Outcome<BaseStep::Result> out;
    start(check, out);
    ASSERT_FALSE(out.finished);
    // The interrupt finishes the step before it returns; the loop is not run in between.
    check.interrupt();

    ASSERT_TRUE(out.finished);
    EXPECT_EQ(events_without_flush(), (std::vector<int>{30200, 30210}));
    EXPECT_TRUE(data.info.testsActive);
}

TEST_F(ClosingTest, AnInterruptedWaitEndsTheSeriesOnlyWhenItIsStopped) {
    struct Case {
        bool stop_series;
        std::vector<int> events;
        bool tests_active;
    };
    const Case cases[] = {
        {true, {30200, 30210, 30300}, false},
        {false, {30200, 30210}, true},
    };
    // A minute is far longer than the test takes, so only the interrupt can end the wait.
    data.test->config.idleTimeBeforeNextTest.value = 60000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop_series);
        recorder.ids.clear();
        data.info.testsActive = true;
        // The first row leaves this true, and a series already stopped at the start would end
        // without any wait to interrupt.
        run_state.stopSeries = false;
        auto& check =
            add<step::CheckForNextTest>(step_manager::kNoStep, queue.get(), zelto::TestType::Speed);

        Outcome<BaseStep::Result> out;
        start(check, out);
        ASSERT_FALSE(out.finished);
        // The flag must be set before the interrupt, which completes the step and with it the
        // choice whether the series ends.
        run_state.stopSeries = c.stop_series;
        check.interrupt();

        ASSERT_TRUE(out.finished);
        EXPECT_EQ(out.value, kEndOfRun);
        EXPECT_EQ(events_without_flush(), c.events);
        EXPECT_EQ(data.info.testsActive, c.tests_active);
        // The interrupted step is recorded whether or not the series stops.
        EXPECT_EQ(data.test->interruptStep, zelto::ZeltoEventTestCheckForNextTest);
        EXPECT_EQ(data.info.nextTestType, zelto::TestType::None);
    }
}

TEST_F(ClosingTest, AnInterruptBeforeTheWaitStillEndsItAtOnce) {
    // If the early interrupt were lost, the step would still be waiting when start() returns.
    data.test->config.idleTimeBeforeNextTest.value = 60000;
    auto& check =
        add<step::CheckForNextTest>(step_manager::kNoStep, queue.get(), zelto::TestType::Speed);
    // The host interrupts from its handler of the step's own start event.
    steps_test::OnEvent interrupt_on_start(events, 30200, [&] { check.interrupt(); });

    Outcome<BaseStep::Result> out;
    start(check, out);

    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.value, kEndOfRun);
}

TEST_F(ClosingTest, TheLastStepSendsWhatTheQueueHolds) {
    push(queue_test::document("queued-earlier"));
    auto& check =
        add<step::CheckForNextTest>(step_manager::kNoStep, queue.get(), zelto::TestType::None);

    execute(check);

    // The step can end while the flush it started is still under way, so the queue is awaited
    // separately.
    ASSERT_TRUE(loop.run_until([&] { return !queue->flushing(); }, 20s));
    EXPECT_EQ(sent_run_ids(), (std::vector<std::string>{"queued-earlier"}));
}

}  // namespace
}  // namespace closing_test
