// The test manager: how a series becomes runners, the order and pacing of
// the runs, how a run's outcome counts, and the events that stop the series
// or interrupt only the run in progress.
#include "engine/core/test_manager/test_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/steps/closing/check_for_next_test.h"
#include "manager_fixture.h"

namespace manager_test {
namespace {

using State = TestManager::State;

// Drives series of runs through TestManager and checks the runners, their order and pacing, their
// outcomes and the events that cut a run or the whole series short. The usual path is create,
// which builds one runner per run, script_runs, which replaces their steps except 42, start, and
// then run_to_end, which turns the loop. script_runs works on existing runners, so create has to
// come first. The tests read what happened from starts, recorder, journal and the shared engine
// data.
constexpr int kStepInterrupted = zelto::ZeltoEventTestInterrupt;

TEST_F(ManagerTest, EveryRunGetsItsIndexMaskAndTheTypeOfTheRunAfterIt) {
    struct Case {
        const char* name;
        std::vector<zelto::pimpl::TestConfig> configs;
        std::vector<TestType> next_types;  // one per run, in order
        std::vector<std::uint32_t> masks;
    };
    // The repeat count adds runs: repeat 1 gives two. Each run but the last announces the type of
    // the following configuration, even while its own repeats remain, and the last configuration
    // wraps round to the first. So A, A, B announces B, B, None, and a single configuration
    // announces itself. The last run always announces None.
    const Case cases[] = {
        {"A repeat 1, B repeat 0",
         {config_of(TestType::SpeedDownload, 1), config_of(TestType::Browse, 0)},
         {TestType::Browse, TestType::Browse, TestType::None},
         {1, 1, 8}},
        {"one configuration repeat 2",
         {config_of(TestType::Streaming, 2)},
         {TestType::Streaming, TestType::Streaming, TestType::None},
         {16, 16, 16}},
        {"A repeat 0, B repeat 1: the last configuration announces the first",
         {config_of(TestType::SpeedUpload, 0), config_of(TestType::Speed, 1)},
         {TestType::Speed, TestType::SpeedUpload, TestType::None},
         {2, 7, 7}},
        {"repeat 0 is one run", {config_of(TestType::None, 0)}, {TestType::None}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager = std::make_unique<TestManager>(&root, data);
        create(c.configs);

        const auto& runners = manager->runners();
        // The loop indexes next_types and masks by runner, so a wrong count has to stop the test
        // here.
        ASSERT_EQ(runners.size(), c.next_types.size());
        for (std::size_t i = 0; i < runners.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(runners[i]->runIndex(), i);
            EXPECT_EQ(runners[i]->testTypeMask(), c.masks[i]);
            EXPECT_EQ(runners[i]->parent(), manager.get());
            // The cast gives null both for a missing step 42 and for one of another class; the
            // assertion below catches either.
            const auto* next = dynamic_cast<const test_manager::step::CheckForNextTest*>(
                runners[i]->steps().find_step(42));
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->next_type(), c.next_types[i]);
        }
    }
}

TEST_F(ManagerTest, TheMaskFollowsTheStoredTypeOfAnAutomaticType) {
    zelto::pimpl::TestConfig browse;
    browse.type.value = TestType::Browse;  // flag still set
    // The mask comes from the type as handed in (Browse, 8), while the runner's own configuration
    // has the automatic type replaced by Full.
    create({browse});

    EXPECT_EQ(manager->runners().front()->testTypeMask(), 8u);
    EXPECT_EQ(manager->runners().front()->config().type.value, TestType::Full);
}

TEST_F(ManagerTest, RunsFollowOneAnotherAfterTheirPause) {
    // Repeat 1 and repeat 0 give two Browse runs and one Streaming run.
    create({config_of(TestType::Browse, 1), config_of(TestType::Streaming, 0)});
    script_runs(measuring({1ms}));

    start();
    run_to_end();

    ASSERT_EQ(starts.size(), 3u);
    const TestType types[] = {TestType::Browse, TestType::Browse, TestType::Streaming};
    for (std::size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(starts[i].testsCurrentIndex, i);
        EXPECT_EQ(starts[i].state, State::Running);
        EXPECT_EQ(starts[i].runner, manager->runners()[i].get());
        EXPECT_EQ(starts[i].configType, types[i]);
        EXPECT_NE(starts[i].startTime, 0);
    }
    // Two short runs may read the same clock value, so equal start times are allowed.
    EXPECT_LE(starts[0].startTime, starts[1].startTime);
    EXPECT_LE(starts[1].startTime, starts[2].startTime);

    // Each run but the last ends in a published wait before the next one starts.
    std::vector<int> pacing;
    // Keeps three kinds of event and folds equal neighbours into one, because a wait may publish
    // its remaining time any number of times.
    for (int id : recorder.ids) {
        if (id == kRunStart || id == zelto::ZeltoEventTestTimeBeforeNextTestUpdate ||
            id == kNoMoreTests) {
            if (pacing.empty() || pacing.back() != id) {
                pacing.push_back(id);
            }
        }
    }
    // 30210 is the id of the time-before-next-test update. It appears between runs even though the
    // idle time is 0, and not after the last run, which goes straight to the end of the series.
    EXPECT_EQ(pacing,
              (std::vector<int>{kRunStart, 30210, kRunStart, 30210, kRunStart, kNoMoreTests}));
    EXPECT_EQ(outcome.error, nullptr);
    EXPECT_EQ(manager->state(), State::Finished);
    EXPECT_EQ(manager->currentRunner(), nullptr);
    EXPECT_FALSE(data.info.testsActive);
    EXPECT_FALSE(data.test->interrupted);
}

// A series keeps the state of the run in progress only: a finished run's
// upload payload (megabytes) would otherwise stay for the rest of a series of
// up to 65,536 runs.
TEST_F(ManagerTest, AFinishedRunReleasesItsState) {
    constexpr std::size_t kPayload = 1 << 20;
    create({config_of(TestType::Browse, 2)});
    script_runs(measuring({1ms}));
    std::vector<std::size_t> held_at_start;  // payload bytes of every runner, per run start
    // Counts the payloads still held before giving the current run its own, so a run does not
    // count itself. With repeat 2 there are three starts and thus three counts.
    steps_test::OnEvent make_payload(events, kRunStart, [&] {
        std::size_t held = 0;
        for (const auto& runner : manager->runners()) {
            // Measures capacity and not size, because clearing a string can leave its memory
            // allocated.
            held += runner->runState().uploadPayload.capacity() >= kPayload ? 1 : 0;
        }
        held_at_start.push_back(held);
        manager->currentRunner()->runState().uploadPayload.assign(kPayload, 'x');
    });

    start();
    run_to_end();

    EXPECT_EQ(held_at_start, (std::vector<std::size_t>{0, 0, 0}));
    // Covers the last run as well, which has no later start to reveal what it still holds.
    for (const auto& runner : manager->runners()) {
        EXPECT_LT(runner->runState().uploadPayload.capacity(), kPayload);
        EXPECT_EQ(runner->runState().startTime, 0);
    }
}

TEST_F(ManagerTest, AFailedStepMarksItsRunInterrupted) {
    struct Case {
        const char* name;
        step_manager::BaseStep::Result result;
        bool interrupted;
    };
    // A step's result is either the id of the next step or an error. EndOfRun travels as an error
    // but is an ordinary end of the chain, so it must not mark the run as interrupted.
    const Case cases[] = {
        {"chain goes on", StepId{42}, false},
        {"chain ends without a failure", std::unexpected(step_manager::BaseStep::Error::EndOfRun),
         false},
        {"failure", std::unexpected(step_manager::BaseStep::Error::Failed), true},
        {"other failure", std::unexpected(step_manager::BaseStep::Error::FailedOther), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager = std::make_unique<TestManager>(&root, data);
        create({config_of(TestType::None, 0)});
        script_runs(Script{.result = c.result});

        steps_test::Outcome<bool> out;
        // Calls runSteps directly instead of run(), which isolates the outcome of one chain from
        // the handling of the series. The value it returns and the flag in the live record have to
        // agree.
        auto waiter = steps_test::collect(manager->runSteps(*manager->runners().front()), out);
        ASSERT_TRUE(loop.run_until([&] { return out.finished; }));

        EXPECT_EQ(out.value, c.interrupted);
        EXPECT_EQ(data.test->interrupted, c.interrupted);
    }
}

TEST_F(ManagerTest, AFailedRunDoesNotStopTheSeries) {
    create({config_of(TestType::SpeedLatency, 1)});
    // The first of two runs fails. A failure counts against its own run alone, so the second still
    // starts and the series ends as Finished, not as StopRequested.
    script_runs([](std::size_t run) {
        return run == 0 ? Script{.result = std::unexpected(step_manager::BaseStep::Error::Failed)}
                        : measuring({});
    });

    start();
    run_to_end();

    EXPECT_EQ(starts.size(), 2u);
    EXPECT_EQ(manager->state(), State::Finished);
    EXPECT_EQ(recorder.count(kNoMoreTests), 1);
}

TEST_F(ManagerTest, AnExceptionOfARunEndsTheSeriesWithIt) {
    create({config_of(TestType::SpeedLatency, 2)});
    // The second of three runs throws. Unlike a failed result, an exception leaves run() itself:
    // the third run does not start and the end of the series is not announced, yet the current
    // runner is cleared.
    script_runs([](std::size_t run) { return Script{.result = StepId{42}, .throws = run == 1}; });

    start();
    run_to_end();

    ASSERT_NE(outcome.error, nullptr);
    EXPECT_THROW(std::rethrow_exception(outcome.error), std::runtime_error);
    EXPECT_EQ(starts.size(), 2u);
    EXPECT_EQ(manager->currentRunner(), nullptr);
    EXPECT_EQ(recorder.count(kNoMoreTests), 0);
}

// Stops arriving in run 2 of 5, while it measures or while it waits for run 3.
TEST_F(ManagerTest, AStopEndsTheSeriesAfterTheRunInProgress) {
    // request_stop tells the manager directly, while apply_event has to recognise the event as a
    // stop; both have to end the series in the same way.
    enum class Stop { Request, Event };
    struct Case {
        const char* name;
        Stop how;
        bool during_wait;
    };
    const Case cases[] = {
        {"stop while measuring", Stop::Request, false},
        {"stop event while measuring", Stop::Event, false},
        {"stop event during the wait for the next run", Stop::Event, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager = std::make_unique<TestManager>(&root, data);
        recorder.ids.clear();
        starts.clear();
        journal.clear();
        // The fixture's members outlive a case. With finished still true from the case before,
        // run_to_end would return at once without turning the loop.
        outcome = {};
        // Run 1 goes by quickly; the runs after it measure or wait 10 s.
        create({config_of(TestType::SpeedLatency, 0),
                config_of(TestType::SpeedLatency, 3, c.during_wait ? 10000 : 0)});
        script_runs([&](std::size_t run) {
            return measuring(run == 0 || c.during_wait ? std::vector{1ms} : std::vector{10000ms});
        });

        start();
        // Waits for the second run to start. In the last case it also waits for nextTestType, the
        // sign that the run has left its measuring and reached the pause.
        ASSERT_TRUE(loop.run_until([&] {
            return starts.size() == 2 &&
                   (!c.during_wait || data.info.nextTestType != TestType::None);
        }));
        const event::Event stop = event_of(zelto::ZeltoEventAppForceCancelTest);
        if (c.how == Stop::Request) {
            manager->request_stop(stop);
        } else {
            manager->apply_event(stop);
        }
        // A stop without effect would show here, because run_to_end gives up after 20 s: runs 2 to
        // 5 would measure for 40 s, or the three pauses after runs 2 to 4 would take 30 s.
        run_to_end();

        EXPECT_EQ(starts.size(), 2u);
        EXPECT_EQ(recorder.count(kNoMoreTests), 1);
        // A stopped series keeps this state to the end and does not turn to Finished.
        EXPECT_EQ(manager->state(), State::StopRequested);
        EXPECT_EQ(manager->currentRunner(), nullptr);
        EXPECT_FALSE(data.info.testsActive);
        EXPECT_TRUE(data.test->interrupted);
        EXPECT_EQ(data.test->interruptEvent, zelto::ZeltoEventAppForceCancelTest);
        EXPECT_EQ(data.test->globalStatus, zelto::TestStatusCanceled);
        // The measuring step learns of the interruption (its figures depend on it).
        EXPECT_EQ(std::ranges::count(journal, "wait 1 Interrupted"), c.during_wait ? 0 : 1);
    }
}

// Events that interrupt the run in progress but let the series go on.
TEST_F(ManagerTest, AnInterruptOfTheRunLetsTheNextRunStart) {
    struct Case {
        const char* name;
        zelto::EventType event;
        std::vector<zelto::EventType> custom;
        bool interrupts;
        zelto::TestStatusType global;
    };
    // The global status depends on the cause: a network disconnection sets Failed, while an event
    // that interrupts only because the configuration lists it leaves None.
    const Case cases[] = {
        {"interrupting event",
         zelto::ZeltoEventNetworkDisconnection,
         {},
         true,
         zelto::TestStatusFailed},
        {"event listed by the configuration",
         zelto::ZeltoEventTestSpeedLatencyError,
         {zelto::ZeltoEventTestSpeedLatencyError},
         true,
         zelto::TestStatusNone},
        {"event neither interrupting nor listed",
         zelto::ZeltoEventTestSpeedLatencyError,
         {zelto::ZeltoEventNetworkUnavailable},
         false,
         zelto::TestStatusNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager = std::make_unique<TestManager>(&root, data);
        recorder.ids.clear();
        starts.clear();
        outcome = {};
        auto config = config_of(TestType::SpeedLatency, 1);
        // The list has to be fixed, because run_configuration empties an automatic one and the
        // listed event would then not interrupt.
        config.customInterruptEvents.fix(c.custom);
        create({config});
        // An interrupting event ends the first run's measuring, however late
        // it comes; otherwise the run ends by itself.
        script_runs([&](std::size_t run) {
            return measuring(run == 0 ? std::vector{c.interrupts ? 10000ms : 300ms}
                                      : std::vector{1ms});
        });
        // What the first run's record shows when it reaches its last step.
        std::optional<zelto::pimpl::Test> first;
        // Copies the record at the first run's last step, since the start of the second run
        // replaces data.test. The check on first keeps the second run from overwriting the copy.
        steps_test::OnEvent keep(events, zelto::ZeltoEventTestCheckForNextTest, [&] {
            if (!first) {
                first = data.test;
            }
        });

        start();
        ASSERT_TRUE(loop.run_until([&] { return !starts.empty(); }));
        manager->apply_event(event_of(c.event));
        // The last case must skip this event: its configuration lists
        // ZeltoEventNetworkUnavailable, so the run would be interrupted after all.
        if (c.interrupts) {
            // A second interrupting event of the same run changes nothing.
            manager->apply_event(event_of(zelto::ZeltoEventNetworkUnavailable));
        }
        run_to_end();

        ASSERT_TRUE(first);
        EXPECT_EQ(first->interrupted, c.interrupts);
        if (c.interrupts) {
            EXPECT_EQ(first->interruptEvent, c.event);
            EXPECT_EQ(first->globalStatus, c.global);
            // The second interrupting event must not announce the interruption again.
            EXPECT_EQ(recorder.count(kStepInterrupted), 1);
        }
        EXPECT_EQ(starts.size(), 2u);
        // An interruption of one run must not leave a stop mark for the next.
        EXPECT_FALSE(starts[1].stopSeries);
        EXPECT_EQ(manager->state(), State::Finished);
        EXPECT_EQ(recorder.count(kNoMoreTests), 1);
    }
}

TEST_F(ManagerTest, AnInterruptMarksTheRunningTestPart) {
    create({config_of(TestType::Speed, 0)});
    auto& runner = *manager->runners().front();
    // No step runs in this test, so the record and the stage are set up by hand. The record comes
    // first, because setTestPartStatuses writes into data.test.
    runner.reset_live_test();
    runner.runState().stage = test::TestPart::Speed;

    runner.setTestPartStatuses(zelto::TestStatusNetworkDown);

    EXPECT_EQ(data.test->speed->status, zelto::TestStatusNetworkDown);
    // Mask 7 has three phases but forms one part, the speed stage with number 2.
    EXPECT_EQ(runner.test_parts(), (std::set<std::uint32_t>{2}));
}

// A run that is already interrupted still ends the series when a stop follows:
// the wait for the next run ends at once and no run starts after it.
TEST_F(ManagerTest, AStopAfterAnInterruptStillEndsTheSeries) {
    create({config_of(TestType::SpeedLatency, 2, 10000)});
    script_runs(measuring({1ms}));

    start();
    ASSERT_TRUE(loop.run_until([&] { return !starts.empty(); }));
    manager->apply_event(event_of(zelto::ZeltoEventNetworkDisconnection));
    // The interruption has already ended the measuring, and a next type shows that the run is now
    // in its 10 s pause. The stop therefore meets a run that is already interrupted.
    ASSERT_TRUE(loop.run_until([&] { return data.info.nextTestType != TestType::None; }));
    manager->request_stop(event_of(zelto::ZeltoEventAppForceCancelTest));
    run_to_end();

    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(recorder.count(kNoMoreTests), 1);
    EXPECT_FALSE(data.info.testsActive);
    // The record keeps the first cause.
    EXPECT_EQ(data.test->interruptEvent, zelto::ZeltoEventNetworkDisconnection);
}

// An interrupt of the run that comes after a stop must not undo the stop.
TEST_F(ManagerTest, AnInterruptAfterAStopKeepsTheSeriesStopping) {
    create({config_of(TestType::SpeedLatency, 2, 10000)});
    // Step 1 cannot be interrupted: the run goes on after the stop.
    script_runs(measuring({300ms}), false);

    start();
    ASSERT_TRUE(loop.run_until([&] { return !starts.empty(); }));
    // Both events arrive without the loop turning in between, so the interrupt meets a stop that
    // is recorded but not yet carried out.
    manager->request_stop(event_of(zelto::ZeltoEventAppForceCancelTest));
    manager->apply_event(event_of(zelto::ZeltoEventNetworkDisconnection));
    run_to_end();

    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(recorder.count(kNoMoreTests), 1);
    EXPECT_FALSE(data.info.testsActive);
    // The first event, here the stop, stays recorded as the cause.
    EXPECT_EQ(data.test->interruptEvent, zelto::ZeltoEventAppForceCancelTest);
}

TEST_F(ManagerTest, EventsBeforeAnyRunOnlyRecordAStop) {
    create({config_of(TestType::None, 0)});

    // With no run in progress an interrupting event has nothing to act on and leaves the state at
    // Built. A stop is still remembered, and neither event leads to one being published.
    manager->apply_event(event_of(zelto::ZeltoEventNetworkDisconnection));
    EXPECT_EQ(manager->state(), State::Built);
    manager->apply_event(event_of(zelto::ZeltoEventAppForceCancelTest));
    EXPECT_EQ(manager->state(), State::StopRequested);
    EXPECT_TRUE(recorder.ids.empty());
}

TEST_F(ManagerTest, DestroyingTheManagerUnwindsTheRunInProgress) {
    create({config_of(TestType::SpeedLatency, 2)});
    script_runs(measuring({10000ms}));

    start();
    ASSERT_TRUE(loop.run_until([&] { return !starts.empty(); }));
    // The first run is still in its 10 s wait. Destroying the manager has to finish the run() task
    // before reset returns, because the outcome is read right after it without turning the loop,
    // and the task has to end without an exception.
    manager.reset();

    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.error, nullptr);
    EXPECT_EQ(starts.size(), 1u);
}

}  // namespace
}  // namespace manager_test
