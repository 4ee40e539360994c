// The pauses after each phase: the hold, its interruption, and a hold ended
// from above, which closes the run instead of starting it again.
#include "engine/steps/pauses/pause_step.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/steps/framework/step_fixture.h"

namespace {

using namespace std::chrono_literals;
using step_manager::BaseStep;
using step_manager::StepId;
using steps_test::Outcome;
using utils::event_loop::ResumeReason;
namespace step = test_manager::step;

// Puts the five pause steps through the same checks, driven by a table that gives each its start
// event, its error event and a factory. A test builds a fresh step for each pass, executes it on
// the fixture's loop and ends the hold in one of three ways: by letting it run out, by
// interrupting the step, or by cancelling the runner that owns it. The way it ends decides the id
// yielded and the events that follow. The last test runs a whole chain to show what those ids lead
// to.
struct PauseCase {
    const char* name;
    int start;
    int error;
    std::function<std::unique_ptr<BaseStep>(utils::event_loop::AsyncContext*, event::EventManager*,
                                            core::EngineData*, test::RunState*, StepId)>
        make;
};

// Wraps the constructor of S in a lambda that returns the base type, so steps of different classes
// fit one table column.
template <typename S>
auto maker() {
    return [](utils::event_loop::AsyncContext* owner, event::EventManager* events,
              core::EngineData* data, test::RunState* run_state, StepId successor) {
        return std::unique_ptr<BaseStep>(
            std::make_unique<S>(owner, events, data, run_state, successor));
    };
}

const std::vector<PauseCase>& pauses() {
    // Built on the first call and kept until the program ends, so references into the table stay
    // valid.
    static const std::vector<PauseCase> cases{
        {"download", 32500, 32520, maker<step::SpeedDownloadPauseStep>()},
        {"upload", 33500, 33520, maker<step::SpeedUploadPauseStep>()},
        {"latency", 34500, 34520, maker<step::SpeedLatencyPauseStep>()},
        {"browse", 35600, 35620, maker<step::BrowsePauseStep>()},
        {"stream", 36600, 36620, maker<step::StreamPauseStep>()},
    };
    return cases;
}

class PauseStepTest : public steps_test::StepsFixture {
protected:
    BaseStep& add_pause(const PauseCase& pause, StepId successor) {
        // The runner is passed as owner, which lets runner.cancel() reach the hold. A new step for
        // each pass is needed because an interrupt stays set on a step.
        return runner.registry().add(pause.make(&runner, &events, &data, &run_state, successor));
    }

    // Starts `step` and keeps its outcome in `out`.
    void start(BaseStep& step, Outcome<BaseStep::Result>& out) {
        waiter_ = steps_test::collect(step.execute(timer_), out);
    }

    zelto::Timer timer_{10s, true};
    utils::async::Task<void> waiter_;
};

TEST_F(PauseStepTest, AHoldThatRunsOutLeadsToTheSuccessor) {
    for (const PauseCase& pause : pauses()) {
        SCOPED_TRACE(pause.name);
        recorder.ids.clear();
        // 77 differs from the ids 0 and 36 that a cut-short hold yields, so it can only be the
        // successor.
        BaseStep& step = add_pause(pause, 77);

        Outcome<BaseStep::Result> out;
        start(step, out);
        ASSERT_FALSE(out.finished);  // it holds the run
        ASSERT_TRUE(loop.run_until([&] { return out.finished; }));

        EXPECT_EQ(out.value, BaseStep::Result(StepId{77}));
        // A hold that runs out emits nothing more; there is no event for its end.
        EXPECT_EQ(recorder.ids, (std::vector<int>{pause.start}));
    }
}

TEST_F(PauseStepTest, AnInterruptEndsTheHoldAtOnceAndClosesTheRun) {
    for (const PauseCase& pause : pauses()) {
        SCOPED_TRACE(pause.name);
        recorder.ids.clear();
        BaseStep& step = add_pause(pause, 77);

        Outcome<BaseStep::Result> out;
        start(step, out);
        step.interrupt();

        ASSERT_TRUE(out.finished);
        EXPECT_EQ(out.value, BaseStep::Result(StepId{36}));
        // An interrupt is not a failure of the pause, so the general interrupt event appears and
        // the pause's error event does not.
        EXPECT_EQ(recorder.ids, (std::vector<int>{pause.start, 30500}));
    }
}

TEST_F(PauseStepTest, AnAlreadyInterruptedPauseDoesNotHold) {
    BaseStep& step = add_pause(pauses().front(), 77);
    // The interrupt comes before the execution. The hold must find it and end within start(),
    // without a turn of the loop.
    step.interrupt();

    Outcome<BaseStep::Result> out;
    start(step, out);

    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.value, BaseStep::Result(StepId{36}));
}

TEST_F(PauseStepTest, AHoldEndedFromAboveEndsOrClosesTheRunButNeverRestartsIt) {
    struct Case {
        ResumeReason reason;
        StepId next;
        bool error_event;
    };
    // A cancel from the owner differs from step.interrupt(): as Interrupted it yields 0 and ends
    // the run with no closing steps, where the step's own interrupt yields 36. A time-out or an
    // error goes to 36 and emits the pause's error event.
    const Case cases[] = {
        {ResumeReason::Interrupted, 0, false},  // the whole run is cancelled
        {ResumeReason::Timeout, 36, true},
        {ResumeReason::Error, 36, true},
    };
    for (const PauseCase& pause : pauses()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << pause.name << " " << c.reason);
            recorder.ids.clear();
            BaseStep& step = add_pause(pause, 77);

            Outcome<BaseStep::Result> out;
            start(step, out);
            // Also checks that the cancel of the previous pass does not end this new hold.
            ASSERT_FALSE(out.finished);
            runner.cancel(c.reason);

            ASSERT_TRUE(out.finished);
            EXPECT_EQ(out.value, BaseStep::Result(c.next));
            EXPECT_EQ(recorder.count(pause.error), c.error_event ? 1 : 0);
        }
    }
}

TEST_F(PauseStepTest, AChainWhosePauseFailsGoesOnToItsClosingStepsOnce) {
    using steps_test::RunStep;
    using steps_test::Script;
    // Step 1 leads to the download pause under id 7. The failed pause must go to 36, not to its
    // successor 15 and not back to 1.
    add<RunStep<step_manager::InterruptibleStep<steps_test::kAnalysis>>>(0, {.result = StepId{7}});
    runner.registry().add(std::make_unique<step::SpeedDownloadPauseStep>(&runner, &events, &data,
                                                                         &run_state, StepId{15}));
    add<RunStep<step_manager::Step<steps_test::kSpeedEnd>>>(0, {.result = StepId{36}});
    add<RunStep<step_manager::Step<steps_test::kTestEnd>>>(0, {.result = StepId{0}});

    Outcome<step_manager::StepRunner::Status> out;
    auto waiter = steps_test::collect(runner.run(), out);
    // The start event shows that the hold has begun, so the cancel hits the pause and not an
    // earlier step.
    ASSERT_TRUE(loop.run_until([&] { return recorder.contains(32500); }));
    runner.cancel(ResumeReason::Error);
    ASSERT_TRUE(loop.run_until([&] { return out.finished; }));

    // The pause is a real step and writes no journal. A restart would show as a second "reset 1"
    // here and as a second 30100 below.
    EXPECT_EQ(journal, (steps_test::Journal{"reset 1", "reset 36"}));
    EXPECT_EQ(recorder.count(30100), 1);
    EXPECT_EQ(recorder.count(32520), 1);
}

}  // namespace
