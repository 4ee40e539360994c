// What the test manager tests share: a loop, the event manager with a
// recorder, the engine data and a manager below a root scope, plus a scripted
// chain that puts a measuring step of a chosen length in front of each run's
// own next-test step (42), so a run can be caught while it executes. The
// scripted runs use a measuring type: a run followed by one of type 0 would
// announce the end of the series.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/core/test_manager/test_manager.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/events/event_index.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/scripted_steps.h"
#include "engine/steps/framework/step_fixture.h"
#include "support/event_recorder.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

namespace manager_test {

using namespace std::chrono_literals;
using step_manager::InterruptibleStep;
using step_manager::Step;
using step_manager::StepId;
using steps_test::Script;
using test::TestManager;
using zelto::TestType;

// Events a series announces: a run's start and the end of the series.
inline constexpr int kRunStart = zelto::ZeltoEventTestConfigAnalysis;
inline constexpr int kNoMoreTests = zelto::ZeltoEventTestNoMoreTests;

// Step 1 without the interruptible layer: an interrupt does not reach its waits.
inline constexpr step_manager::StepInfo kPlainAnalysis{
    1, test::TestPart::Preparation, event::compact_index(zelto::ZeltoEventTestConfigAnalysis),
    event::compact_index(zelto::ZeltoEventTestConfigAnalysisFreeze)};

// A measuring step 1 that waits as given, then goes on to 42.
inline Script measuring(std::vector<std::chrono::milliseconds> waits) {
    return Script{.result = StepId{42}, .waits = std::move(waits)};
}

// A configuration with the pacing fixed: `idle` ms before the next run.
inline zelto::pimpl::TestConfig config_of(TestType type, std::uint16_t repeat,
                                          std::uint32_t idle = 0) {
    zelto::pimpl::TestConfig config;
    config.type.fix(type);
    config.repeat.fix(repeat);
    config.idleTimeBeforeNextTest.fix(idle);
    return config;
}

// An emitted event as a subscriber sees it.
inline event::Event event_of(zelto::EventType id) {
    return event::Event(event::event_index(id));
}

// Awaits a task of no value and keeps its exception.
struct Finish {
    std::exception_ptr error;
    bool finished = false;
};

inline utils::async::Task<void> finish(utils::async::Task<void> task, Finish& out) {
    try {
        co_await task;
    } catch (...) {
        out.error = std::current_exception();
    }
    out.finished = true;
}

// Keeps what a subscriber reads at the start of each run (30100).
struct RunStart {
    std::uint32_t testsCurrentIndex;
    TestManager::State state;
    const test::TestRunner* runner;
    TestType configType;
    std::int64_t startTime;
    bool stopSeries;
};

class ManagerTest : public testing::Test {
protected:
    ManagerTest() { data.device.uuid = "device"; }
    // The manager goes first: its teardown may still resume the series.
    ~ManagerTest() override { manager.reset(); }

    // Builds the runners of `configs`; results are not sent.
    void create(const std::vector<zelto::pimpl::TestConfig>& configs) {
        manager->create_test_runners(configs, context, services, series);
    }

    // Every run executes a scripted step 1 announcing the run (30100), a
    // silent step 36 leading to 42, and its own step 42. Step 1 plays the
    // script of its run; an interruptible one goes to 36 when interrupted.
    void script_runs(const std::function<Script(std::size_t run)>& script_of,
                     bool interruptible = true) {
        const auto& runners = manager->runners();
        for (std::size_t i = 0; i < runners.size(); ++i) {
            test::TestRunner& runner = *runners[i];
            auto& registry = runner.steps().registry();
            std::erase_if(registry.steps, [](const auto& entry) { return entry.first != 42; });
            registry.first = 1;
            if (interruptible) {
                add<steps_test::RunStep<InterruptibleStep<steps_test::kAnalysis>>>(runner,
                                                                                   script_of(i));
            } else {
                add<steps_test::RunStep<Step<kPlainAnalysis>>>(runner, script_of(i));
            }
            add<steps_test::RunStep<Step<steps_test::kTestEnd>>>(runner, {.result = StepId{42}});
        }
    }
    void script_runs(const Script& script, bool interruptible = true) {
        script_runs([&](std::size_t) { return script; }, interruptible);
    }

    template <typename S>
    S& add(test::TestRunner& runner, Script script) {
        return static_cast<S&>(runner.steps().registry().add(
            std::make_unique<S>(&runner.steps(), &events, &data, &runner.runState(), StepId{42},
                                std::move(script), journal)));
    }

    // Starts the series' runs; the loop drives them from there.
    void start() { waiter_ = finish(manager->run(), outcome); }

    // Runs the loop until the series has ended (20 s at most).
    void run_to_end() {
        EXPECT_TRUE(loop.run_until([&] { return outcome.finished; }, 20s));
    }

    int index_of(const test::TestRunner* runner) const {
        const auto& runners = manager->runners();
        for (std::size_t i = 0; i < runners.size(); ++i) {
            if (runners[i].get() == runner) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    zelto_test::TestLoop loop;
    zelto_test::LogCapture logs;
    utils::event_loop::AsyncScope root;
    event::EventManager events;
    zelto_test::EventRecorder recorder{events};
    core::EngineData data;
    test::TestServices services{.events = &events};
    test::TestRunContext context{.data = &data};
    test::SeriesResultInfo series{.skipResultsSend = true, .scenarioRunId = "series"};
    std::unique_ptr<TestManager> manager = std::make_unique<TestManager>(&root, data);
    steps_test::Journal journal;
    Finish outcome;
    std::vector<RunStart> starts;
    // Records every run start; declared after what it reads. A run started
    // through runSteps alone has no current runner.
    steps_test::OnEvent on_run_start{
        events, zelto::ZeltoEventTestConfigAnalysis, [this] {
            test::TestRunner* runner = manager->currentRunner();
            const test::RunState none;
            const test::RunState& state = runner != nullptr ? runner->runState() : none;
            starts.push_back({data.info.testsCurrentIndex, manager->state(), runner,
                              data.test->config.type.value, state.startTime, state.stopSeries});
        }};

private:
    utils::async::Task<void> waiter_;
};

}  // namespace manager_test
