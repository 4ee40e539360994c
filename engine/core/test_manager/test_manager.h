// test::TestManager: executes the runs of one test series, one runner after
// the other, and applies the engine events that stop the series or interrupt
// the run in progress.
//
// State: Built --run()--> Running --all runs ended--> Finished
//        Built/Running --a stop (request_stop, or an event that stops the
//        series)--> StopRequested; the run in progress goes on through its
//        closing steps and no further run starts.
// Everything runs on the engine's loop thread; the event reactions run
// between two suspensions of a run (often nested in an emit of its step), so
// the state, the current runner and its stopSeries flag need no lock.
//
// The manager is an interruption scope: once cancelled (at the latest by its
// destructor) every later wait of its runs completes at once, so a series torn
// down mid-run unwinds through its closing steps without waiting.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/api/test_config/test_config_data.h"
#include "engine/core/test_manager/test_runner.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/events/event_properties.h"
#include "engine/steps/framework/run_inputs.h"

namespace core {
struct EngineData;
}

namespace test {

class TestManager : public utils::event_loop::AsyncScope {
public:
    enum class State : std::uint32_t {
        Built = 0,
        Running = 1,
        StopRequested = 2,
        Finished = 3,
    };

    // `parent` is the engine process's context; `data` outlives the manager.
    TestManager(utils::event_loop::AsyncContext* parent, core::EngineData& data);
    // Cancels the runs still waiting (reason Interrupted), then destroys the runners.
    ~TestManager() override;

    // Appends repeat + 1 runners per configuration, in order, numbered from 0.
    // Every run announces the next configuration's type (the first one's after
    // the last configuration); the very last run announces 0 and is the last run.
    void create_test_runners(const std::vector<zelto::pimpl::TestConfig>& configs,
                             const TestRunContext& context, const TestServices& services,
                             const SeriesResultInfo& series);

    // Executes the runners in order until all have run or a stop was
    // requested. An exception of a run ends the series with it.
    utils::async::Task<void> run();
    // One run: publishes its index, rebuilds the live test record and the
    // run state, runs the chain. True when the live record ended up marked
    // interrupted (a failed step marks it).
    utils::async::Task<bool> runSteps(TestRunner& runner);

    // The engine handler's reaction to an emitted event: an event that stops
    // the series requests the stop; one that interrupts the test, or whose id
    // is in the running configuration's customInterruptEvents, interrupts only
    // the run in progress. Other events change nothing.
    void apply_event(const event::Event& event);
    // Stops the series: no further run starts; the run in progress, if any,
    // is interrupted with `cause` and ends through its closing steps.
    void request_stop(const event::Event& cause);

    State state() const { return state_; }
    // The runner whose steps are executing, or null.
    TestRunner* currentRunner() const { return currentRunner_; }
    const std::vector<std::unique_ptr<TestRunner>>& runners() const { return runners_; }

private:
    // Marks the live record interrupted by `cause` and interrupts the
    // executing step, once per run: later causes change nothing.
    void interrupt_run(const event::Event& cause);

    core::EngineData& data_;
    State state_ = State::Built;
    std::vector<std::unique_ptr<TestRunner>> runners_;
    TestRunner* currentRunner_ = nullptr;
};

}  // namespace test
