/*
 * Samples the latency of the run's servers, computes the statistics and reports how the phase
 * ended. The two steps share the latency phase in the engine data: the first fills it, the second
 * only reads its samples and picks the events. The second therefore needs the first to have run.
 */
#include "engine/steps/speed/latency_steps.h"

#include <algorithm>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/core/results/run_latency_statistics.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/tests/speed/latency/latency_test_manager.h"

namespace test_manager::step {

utils::async::Task<SpeedLatencyStartSampleStep::Result> SpeedLatencyStartSampleStep::do_next(
    zelto::Timer& timer) {
    timer.stop();
    latency::LatencyTestManager manager(this, events(), data());
    const latency::LatencyExtras extras{run_state().latencyThreshold,
                                        run_state().latencyMinimalWindow};
    const latency::LatencyOutcome outcome =
        co_await latency::runLatencyTest(manager, run_state().servers, extras);
    // Computed before the outcome is looked at, so samples of a run that ended early are
    // summarised too.
    latency::computeStatistics(data().test.value(), interrupted());
    co_return outcome == latency::LatencyOutcome::Done ? step_manager::kSpeedLatencyStatsStep
                                                       : step_manager::kTestEndStep;
}

utils::async::Task<SpeedLatencyStatsStep::Result> SpeedLatencyStatsStep::run() {
    const auto& phase = data().test.value().speed.value().latency.value();
    // Any status but a time-out counts as answered, even an error. With no samples at all any_of
    // yields false, so an empty phase is reported as lost too.
    const bool answered =
        std::any_of(phase.samples.begin(), phase.samples.end(),
                    [](const auto& s) { return s.status != zelto::TestStatusTimeout; });
    if (!answered) {
        events().emit(event::compact_index(zelto::ZeltoEventTestSpeedLatencyStatsConnectionLost));
    }
    // Emitted in both cases: a lost connection adds an event and does not replace this one.
    events().emit(event::compact_index(zelto::ZeltoEventTestSpeedLatencyStatsReady));
    co_return step_manager::kSpeedLatencyPauseStep;
}

}  // namespace test_manager::step
