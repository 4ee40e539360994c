// The step layers: announcement and part of the run, reset on every
// execution, the interruptible layer, and the default transition.
#include "engine/steps/framework/step.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "engine/steps/framework/interruptible_step.h"
#include "step_fixture.h"

namespace steps_test {
namespace {

using namespace std::chrono_literals;
using step_manager::InterruptibleStep;
using step_manager::Step;

// Executes single steps directly, without the runner's loop over the chain, so each test sees the
// raw result that a step yields. Steps are still registered with the runner, which owns them and
// stands above them in the owner chain. An execution begins inside start() and runs up to its
// first real wait, so checks right after start() see either a finished step or one suspended in
// its logic. The tests that wait for a timer then drive the loop; an interrupt resumes the step
// within the call.
class StepTest : public StepsFixture {
protected:
    // Starts one execution of `step` with an armed time-out timer.
    void start(BaseStep& step, Outcome<BaseStep::Result>& out) {
        // The task is kept in the fixture because it fills `out` when the step ends. A second
        // start() replaces it, so the previous execution must have finished by then.
        waiter_ = collect(step.execute(timer_), out);
    }

    zelto::Timer timer_{10s, true};
    utils::async::Task<void> waiter_;
};

TEST_F(StepTest, AnAnnouncingStepLogsSetsTheLiveStepAndEmitsBeforeItsLogic) {
    auto& step = add<RunStep<InterruptibleStep<kAnalysis>>>(3, {.result = StepId{3}});
    std::vector<std::string> seen_by_subscriber;
    // Copies the journal at the moment of the event. Finding "reset 1" in it proves that the reset
    // comes before the announcement.
    OnEvent on_start(events, 30100, [&] { seen_by_subscriber = journal; });
    timer_.start();

    Outcome<BaseStep::Result> out;
    start(step, out);

    ASSERT_TRUE(out.finished);  // logic without waits: no suspension anywhere
    EXPECT_EQ(out.value, BaseStep::Result(StepId{3}));
    EXPECT_EQ(seen_by_subscriber, (Journal{"reset 1"}));
    EXPECT_TRUE(logs.contains("[step] [info] current step ZeltoEventTestConfigAnalysis"));
    EXPECT_EQ(data.test->step, zelto::ZeltoEventTestConfigAnalysis);
    EXPECT_EQ(run_state.stage, TestPart::Preparation);
    EXPECT_EQ(step.successor(), 3);
    EXPECT_EQ(step.id(), 1);
}

TEST_F(StepTest, ASilentStepOnlyRecordsItsPartOfTheRun) {
    auto& step = add<RunStep<Step<kTestEnd>>>(0, {.result = StepId{37}});
    // A value other than the default makes it visible if a silent step overwrites the live step.
    data.test->step = zelto::ZeltoEventTestResultsSend;

    Outcome<BaseStep::Result> out;
    start(step, out);

    EXPECT_EQ(out.value, BaseStep::Result(StepId{37}));
    EXPECT_EQ(journal, (Journal{"reset 36"}));
    EXPECT_EQ(data.test->step, zelto::ZeltoEventTestResultsSend);
    EXPECT_EQ(run_state.stage, TestPart::Closing);
    EXPECT_TRUE(recorder.ids.empty());
    EXPECT_FALSE(logs.contains("current step"));
}

TEST_F(StepTest, InterruptingAWaitingStepReportsItAndSendsTheRunTo36) {
    struct Case {
        const char* name;
        BaseStep::Result result;
    };
    // Neither result is 36, so a 36 can only come from the interruptible layer, which overrides
    // ids and errors alike.
    const Case cases[] = {
        {"logic yields another id", StepId{7}},
        {"logic yields an error", std::unexpected(BaseStep::Error::Failed)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        recorder.ids.clear();
        logs.clear();
        // Adding under the same id replaces the step of the previous case. An interrupt stays set
        // on a step, so reusing the old one would start this case already interrupted.
        auto& step =
            add<RunStep<InterruptibleStep<kStats>>>(7, {.result = c.result, .waits = {10s, 10s}});

        Outcome<BaseStep::Result> out;
        start(step, out);
        ASSERT_FALSE(out.finished);
        step.interrupt();

        // The pending wait and the one after it both end with reason 1 at once.
        ASSERT_TRUE(out.finished);
        EXPECT_EQ(out.value, BaseStep::Result(StepId{36}));
        EXPECT_EQ(journal, (Journal{"reset 6", "wait 6 Interrupted", "wait 6 Interrupted"}));
        EXPECT_EQ(logs.count("step ZeltoEventTestSpeedDownloadStats interrupted"), 1u);
        EXPECT_EQ(recorder.ids, (std::vector<int>{32400, 30500}));
        EXPECT_EQ(data.test->interruptStep, zelto::ZeltoEventTestSpeedDownloadStats);
        // The reason can still be read after the execution has ended.
        EXPECT_EQ(step.interrupt_reason(), ResumeReason::Interrupted);
    }
}

TEST_F(StepTest, AnExceptionAfterAnInterruptIsNotTurnedInto36) {
    // The script throws once its waits are over. The interrupt ends the 10s wait, the logic goes
    // on and throws, and the exception passes through in place of a result.
    auto& step = add<RunStep<InterruptibleStep<kStats>>>(7, {.waits = {10s}, .throws = true});

    Outcome<BaseStep::Result> out;
    start(step, out);
    step.interrupt();

    ASSERT_TRUE(out.finished);
    EXPECT_FALSE(out.value);
    EXPECT_THROW(std::rethrow_exception(out.error), std::runtime_error);
}

TEST_F(StepTest, AnInterruptFromInsideTheStartEventStillEndsIn36) {
    auto& step =
        add<RunStep<InterruptibleStep<kAnalysis>>>(3, {.result = StepId{3}, .waits = {10s}});
    // The handler runs inside start(), before the logic reaches its wait. The 10s wait therefore
    // begins on an interrupted step and returns at once, with no turn of the loop.
    OnEvent interrupt_on_start(events, 30100, [&] { step.interrupt(); });

    Outcome<BaseStep::Result> out;
    start(step, out);

    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.value, BaseStep::Result(StepId{36}));
    EXPECT_EQ(journal, (Journal{"reset 1", "wait 1 Interrupted"}));
}

TEST_F(StepTest, AStepWithoutTheInterruptibleLayerIgnoresAnInterrupt) {
    auto& step = add<RunStep<Step<kResultsPrepare>>>(41, {.result = StepId{41}, .waits = {30ms}});

    Outcome<BaseStep::Result> out;
    start(step, out);
    step.interrupt();
    // The interrupt had no effect, so the 30ms wait has to run out by itself and needs the loop.
    ASSERT_TRUE(loop.run_until([&] { return out.finished; }));

    EXPECT_EQ(out.value, BaseStep::Result(StepId{41}));
    EXPECT_EQ(journal, (Journal{"reset 40", "wait 40 Ok"}));
    // This step does announce itself, so lacking the interruptible layer is not the same as being
    // silent.
    EXPECT_EQ(recorder.ids, (std::vector<int>{37000}));
    EXPECT_FALSE(logs.contains("interrupted"));
    EXPECT_EQ(data.test->interruptStep, zelto::ZeltoEventNone);
}

TEST_F(StepTest, InterruptReasonFollowsTheLayer) {
    auto& plain = add<RunStep<Step<kSpeedEnd>>>(0);
    auto& interruptible = add<RunStep<InterruptibleStep<kAnalysis>>>(0);

    // The plain step answers through its owner chain; the interruptible one
    // does not ask until it has been interrupted.
    root.cancel(ResumeReason::Error);
    EXPECT_EQ(plain.interrupt_reason(), ResumeReason::Error);
    EXPECT_EQ(interruptible.interrupt_reason(), std::nullopt);
}

TEST_F(StepTest, ResetRunsOnEveryExecutionButTheInterruptStaysSet) {
    auto& step =
        add<RunStep<InterruptibleStep<kGetConfig>>>(5, {.result = StepId{5}, .waits = {10s}});

    Outcome<BaseStep::Result> first;
    start(step, first);
    step.interrupt();
    ASSERT_TRUE(first.finished);
    // Without waits the second execution has nothing to interrupt. Its 36 can only come from the
    // interrupt kept since the first one.
    step.script_.waits.clear();
    Outcome<BaseStep::Result> second;
    start(step, second);

    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.value, BaseStep::Result(StepId{36}));
    EXPECT_EQ(journal, (Journal{"reset 3", "wait 3 Interrupted", "reset 3"}));
    EXPECT_EQ(recorder.count(31100), 2);
    // The start event comes with each execution, the interrupt event only with the call to
    // interrupt().
    EXPECT_EQ(recorder.count(30500), 1);
}

// A step that keeps both default hooks.
class DefaultStep : public Step<kAnalysis> {
public:
    using Step<kAnalysis>::Step;
};

TEST_F(StepTest, TheDefaultTransitionYieldsStep1AtOnce) {
    // Built on the stack and not registered, since only execute() is needed. Its successor is 3
    // but the result is 1, so the default transition does not use the successor.
    DefaultStep step(&runner, &events, &data, &run_state, 3);

    Outcome<BaseStep::Result> out;
    start(step, out);

    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.value, BaseStep::Result(StepId{1}));
}

TEST_F(StepTest, TheDefaultDoNextAwaitsRunAndLeavesTheTimerArmed) {
    // An error is used as the result to show that the default hook hands on whatever the logic
    // yields, unchanged.
    auto& step = add<RunStep<InterruptibleStep<kAnalysis>>>(
        0, {.result = std::unexpected(BaseStep::Error::EndOfRun), .waits = {20ms}});
    timer_.start();

    Outcome<BaseStep::Result> out;
    start(step, out);
    ASSERT_FALSE(out.finished);
    ASSERT_TRUE(loop.run_until([&] { return out.finished; }));

    EXPECT_EQ(out.value, BaseStep::Result(std::unexpected(BaseStep::Error::EndOfRun)));
    // The 20ms wait is far shorter than the timer's 10s, so a timer that is no longer running
    // would have been stopped by the step.
    EXPECT_TRUE(timer_.isRunning());
}

TEST_F(StepTest, AStepThatStopsItsTimerInDoNext) {
    auto& step = add<TimerStoppingStep<InterruptibleStep<kAnalysis>>>(0, {.result = StepId{0}});
    // Started first, because a timer that never ran would pass the last check without the step
    // stopping it.
    timer_.start();

    Outcome<BaseStep::Result> out;
    start(step, out);

    EXPECT_EQ(out.value, BaseStep::Result(StepId{0}));
    EXPECT_FALSE(timer_.isRunning());
}

}  // namespace
}  // namespace steps_test
