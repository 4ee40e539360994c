// The step runner: chain order, how results end a run, freezes of overrunning
// steps, interrupts reaching the executing step, exceptions.
#include "engine/steps/framework/step_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "step_fixture.h"

namespace steps_test {
namespace {

using namespace std::chrono_literals;
using step_manager::InterruptibleStep;
using step_manager::Step;
using Status = StepRunner::Status;

// Each test registers scripted steps, runs the chain on the fixture's loop through run_chain() or
// runner.run(), and compares the outcome with the journal of resets and waits, the recorded event
// ids and the captured logs. A script sets a step's result, waits and time-out, so a test picks
// the next step by letting the current one yield its id. A run begins at step 1 unless
// registry().first names another. Tests that loop over cases share one fixture, so they clear the
// registry and the records they check before each pass.
class StepRunnerTest : public StepsFixture {};

TEST_F(StepRunnerTest, RunsTheChainAndAnnouncesEachStepInOrder) {
    // The run goes 1, 3, 15, 6 and ends at id 0. Step 15 yields 6, which shows that the yielded id
    // decides the order, not the registration or the size of the id.
    add<RunStep<InterruptibleStep<kAnalysis>>>(3, {.result = StepId{3}});
    add<RunStep<InterruptibleStep<kGetConfig>>>(15, {.result = StepId{15}, .waits = {5ms}});
    add<RunStep<Step<kSpeedEnd>>>(6, {.result = StepId{6}});
    add<RunStep<InterruptibleStep<kStats>>>(0, {.result = StepId{0}});

    const auto out = run_chain();

    ASSERT_EQ(out.value, Status::Done);
    EXPECT_EQ(journal, (Journal{"reset 1", "reset 3", "wait 3 Ok", "reset 15", "reset 6"}));
    // The silent step 15 emits nothing and logs nothing.
    EXPECT_EQ(recorder.ids, (std::vector<int>{30100, 31100, 32400}));
    EXPECT_EQ(logs.count("current step "), 3u);
    EXPECT_TRUE(logs.contains("current step ZeltoEventTestSpeedGetConfig"));
    // Step 6 ran last, after the silent 15, and its announcement stays in the live data once the
    // run is over.
    EXPECT_EQ(data.test->step, zelto::ZeltoEventTestSpeedDownloadStats);
    EXPECT_EQ(run_state.stage, TestPart::Speed);
    EXPECT_EQ(runner.current(), nullptr);
}

TEST_F(StepRunnerTest, StepsThatNeverSuspendRunWithinTheCallOfRun) {
    add<RunStep<InterruptibleStep<kAnalysis>>>(15, {.result = StepId{15}});
    add<RunStep<Step<kSpeedEnd>>>(0, {.result = StepId{0}});

    // The loop is not driven here. The task can only be done on return if the run starts within
    // the call and no step suspends.
    auto task = runner.run();

    EXPECT_TRUE(task.done());
    EXPECT_EQ(journal, (Journal{"reset 1", "reset 15"}));
}

TEST_F(StepRunnerTest, WithoutAFirstStepTheRunEndsAtOnce) {
    // Only id 3 is registered while the run looks for step 1, so the lookup fails before any
    // reset, event or log.
    add<RunStep<InterruptibleStep<kGetConfig>>>(0, {});

    auto task = runner.run();

    EXPECT_TRUE(task.done());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(recorder.ids.empty());
}

TEST_F(StepRunnerTest, TheResultOfAStepDecidesHowTheRunEnds) {
    struct Case {
        const char* name;
        BaseStep::Result result;
        Status status;
        bool next_runs;
    };
    // Only ids 1 and 15 are registered below, so 0 and 9 both find no step and end the run as
    // Done. Of the errors, EndOfRun also counts as Done; the other two each keep a status of their
    // own.
    const Case cases[] = {
        {"successor 0", StepId{0}, Status::Done, false},
        {"id without a step", StepId{9}, Status::Done, false},
        {"id of the next step", StepId{15}, Status::Done, true},
        {"error 0", std::unexpected(BaseStep::Error::Failed), Status::Failed, false},
        {"error 1", std::unexpected(BaseStep::Error::FailedOther), Status::FailedOther, false},
        {"error 2", std::unexpected(BaseStep::Error::EndOfRun), Status::Done, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        runner.registry().steps.clear();
        // The 1ms wait makes the result arrive after a suspension, so these endings are checked on
        // a resumed run as well.
        add<RunStep<InterruptibleStep<kAnalysis>>>(15, {.result = c.result, .waits = {1ms}});
        add<RunStep<Step<kSpeedEnd>>>(0, {.result = StepId{0}});

        const auto out = run_chain();

        EXPECT_EQ(out.value, c.status);
        // If step 1 ends the run, the last entry is its own "wait 1 Ok". Step 15 has no waits, so
        // "reset 15" is last exactly when it ran.
        EXPECT_EQ(journal.back() == "reset 15", c.next_runs);
    }
}

TEST_F(StepRunnerTest, AStepIsExecutedAgainWheneverItsIdIsYielded) {
    auto& looping = add<RunStep<InterruptibleStep<kAnalysis>>>(0, {.result = StepId{1}});
    // The start event is emitted before the logic reads its script. On the second event the result
    // changes from 1 to 0, so the second execution ends the run; without this change step 1 would
    // yield itself forever.
    OnEvent second_time(events, 30100, [&, calls = 0]() mutable {
        if (++calls == 2) {
            looping.script_.result = StepId{0};
        }
    });

    const auto out = run_chain();

    EXPECT_EQ(out.value, Status::Done);
    EXPECT_EQ(journal, (Journal{"reset 1", "reset 1"}));
    EXPECT_EQ(recorder.count(30100), 2);
}

TEST_F(StepRunnerTest, AnOverrunningStepFreezesOnceAndKeepsRunning) {
    // The waits add up to 300ms against a time-out of 20ms. The step overruns many times over, yet
    // the freeze must be reported once.
    add<RunStep<InterruptibleStep<kGetConfig>>>(
        15, {.result = StepId{15}, .waits = {150ms, 150ms}, .timeout = 20ms});
    add<RunStep<Step<kSpeedEnd>>>(0, {.result = StepId{0}});
    // Starting at step 3 puts the step under test first, with no step 1 needed.
    runner.registry().first = 3;

    const auto out = run_chain();

    EXPECT_EQ(out.value, Status::Done);
    EXPECT_EQ(recorder.count(31120), 1);
    // Both waits of the frozen step ran to their end, and its result was used.
    EXPECT_EQ(journal, (Journal{"reset 3", "wait 3 Ok", "wait 3 Ok", "reset 15"}));
}

TEST_F(StepRunnerTest, OnlyStepsThatOverrunWithTheirTimerArmedFreeze) {
    struct Case {
        const char* name;
        bool stops_timer;
        std::chrono::milliseconds timeout;
        long freezes;
    };
    const Case cases[] = {
        {"finishes before its time-out", false, 2000ms, 0},
        {"overruns", false, 20ms, 1},
        {"stops its timer, then overruns", true, 20ms, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.ids.clear();
        runner.registry().steps.clear();
        // The same 120ms wait stays below 2000ms and exceeds 20ms, so the time-out alone decides
        // whether the step overruns.
        const Script script{.result = StepId{0}, .waits = {120ms}, .timeout = c.timeout};
        if (c.stops_timer) {
            // This step stops its timer before its logic waits, so 120ms against 20ms no longer
            // counts as a freeze.
            add<TimerStoppingStep<InterruptibleStep<kAnalysis>>>(0, script);
        } else {
            add<RunStep<InterruptibleStep<kAnalysis>>>(0, script);
        }

        EXPECT_EQ(run_chain().value, Status::Done);
        EXPECT_EQ(recorder.count(30120), c.freezes);
    }
}

TEST_F(StepRunnerTest, ASilentStepFreezesWithoutAnEvent) {
    // An 80ms wait against a 10ms time-out does overrun. Step 15 has no start event, and its
    // freeze must not produce one either.
    add<RunStep<Step<kSpeedEnd>>>(0, {.result = StepId{0}, .waits = {80ms}, .timeout = 10ms});
    runner.registry().first = 15;

    EXPECT_EQ(run_chain().value, Status::Done);
    EXPECT_TRUE(recorder.ids.empty());
}

TEST_F(StepRunnerTest, AFreezeThatInterruptsSendsTheRunToStep36) {
    // The engine turns most freeze events into an interrupt of the running test.
    OnEvent interrupt_on_freeze(events, 31120, [&] { runner.interrupt_current(); });
    // After 20ms the freeze event calls the handler above, which ends the 10s wait as interrupted.
    // The scripted result 15 is then replaced by 36, so step 15 is registered only to show that it
    // is skipped.
    add<RunStep<InterruptibleStep<kGetConfig>>>(
        15, {.result = StepId{15}, .waits = {10s}, .timeout = 20ms});
    add<RunStep<Step<kSpeedEnd>>>(0, {.result = StepId{0}});
    add<RunStep<Step<kTestEnd>>>(0, {.result = StepId{0}});
    runner.registry().first = 3;

    const auto out = run_chain();

    EXPECT_EQ(out.value, Status::Done);
    EXPECT_EQ(journal, (Journal{"reset 3", "wait 3 Interrupted", "reset 36"}));
    // The order matters: start of step 3, its freeze, then the interrupt that the freeze caused.
    // Step 36 is silent.
    EXPECT_EQ(recorder.ids, (std::vector<int>{31100, 31120, 30500}));
}

TEST_F(StepRunnerTest, InterruptCurrentReachesOnlyTheExecutingStep) {
    add<RunStep<InterruptibleStep<kAnalysis>>>(3, {.result = StepId{3}});
    add<RunStep<InterruptibleStep<kGetConfig>>>(0, {.result = StepId{0}, .waits = {10s}});
    add<RunStep<Step<kTestEnd>>>(0, {.result = StepId{0}});

    runner.interrupt_current();  // before the run: no step
    Outcome<Status> out;
    auto waiter = collect(runner.run(), out);
    // Step 1 has no waits, so it finished inside run(). Control came back when step 3 suspended in
    // its 10s wait, which makes it the executing step.
    ASSERT_EQ(runner.current(), runner.find_step(3));
    runner.interrupt_current();
    ASSERT_TRUE(loop.run_until([&] { return out.finished; }));

    EXPECT_EQ(out.value, Status::Done);
    EXPECT_EQ(journal, (Journal{"reset 1", "reset 3", "wait 3 Interrupted", "reset 36"}));
    EXPECT_EQ(logs.count("interrupted"), 1u);
    EXPECT_EQ(runner.current(), nullptr);
    runner.interrupt_current();  // after the run: no step either
    // Of the three interrupt calls, only the one made while step 3 was waiting had a step to
    // reach.
    EXPECT_EQ(recorder.count(30500), 1);
}

TEST_F(StepRunnerTest, AnExceptionOfAStepEndsTheRun) {
    // The script throws after its waits, so the exception leaves a resumed coroutine. It must
    // reach whoever awaits the run, and step 15 must not be reset.
    add<RunStep<InterruptibleStep<kAnalysis>>>(15, {.waits = {1ms}, .throws = true});
    add<RunStep<Step<kSpeedEnd>>>(0, {.result = StepId{0}});

    const auto out = run_chain();

    ASSERT_TRUE(out.error);
    EXPECT_THROW(std::rethrow_exception(out.error), std::runtime_error);
    EXPECT_EQ(journal, (Journal{"reset 1", "wait 1 Ok"}));
    // The current step is cleared on the exception path too, not just after a normal end.
    EXPECT_EQ(runner.current(), nullptr);
}

TEST_F(StepRunnerTest, AddingUnderATakenIdReplacesTheStep) {
    add<RunStep<InterruptibleStep<kAnalysis>>>(0, {.result = StepId{0}});
    add<RunStep<InterruptibleStep<kAnalysis>>>(
        0, {.result = std::unexpected(BaseStep::Error::Failed)});

    // Both steps have id 1, so one entry remains. The Failed status below comes from the second
    // script; the first would have given Done.
    EXPECT_EQ(runner.registry().steps.size(), 1u);
    EXPECT_EQ(run_chain().value, Status::Failed);
}

}  // namespace
}  // namespace steps_test
