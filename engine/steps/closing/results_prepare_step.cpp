// Preparing the run's result.
#include "engine/steps/closing/results_prepare_step.h"

#include <utility>

#include "engine/core/results/result_assembly.h"
#include "engine/runtime/utils/time.h"

namespace test_manager::step {

// The successor goes only to the base: run() chooses between two fixed step ids and never reads
// it.
ResultsPrepareStep::ResultsPrepareStep(utils::event_loop::AsyncContext* owner,
                                       event::EventManager* events, core::EngineData* data,
                                       test::RunState* run_state, step_manager::StepId successor,
                                       bool skip_upload, std::string scenario_run_id)
    : Step(owner, events, data, run_state, successor),
      skip_upload_(skip_upload),
      scenario_run_id_(std::move(scenario_run_id)) {}

utils::async::Task<ResultsPrepareStep::Result> ResultsPrepareStep::run() {
    // The clock is read before the result is built, so the upload in the next step cannot add to
    // the run's time.
    const core::results::RunTimes times{.start = run_state().startTime,
                                        .now = utils::system_ticks_now()};
    core::results::build_result(data(), times, scenario_run_id_);
    // Just one step reports the result ready: with an upload, ResultsSendStep emits that event
    // after sending, so this path leaves without emitting it.
    if (!skip_upload_) {
        co_return step_manager::kResultsSendStep;
    }
    events().emit(event::compact_index(zelto::ZeltoEventTestLastResultReady));
    co_return step_manager::kCheckForNextTestStep;
}

}  // namespace test_manager::step
