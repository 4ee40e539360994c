/*
 * Completes the stream part's samples from the configured resolutions and what the plan knows,
 * then goes to the stats. The plan can still hold step 26's streams when step 28 failed. A missing
 * stream part throws before anything changes.
 */
#include "engine/steps/stream/stream_set_config_step.h"

#include <stdexcept>

#include "engine/core/engine_data/engine_data.h"
#include "engine/tests/stream/stream_samples.h"

namespace test_manager::step {

utils::async::Task<StreamSetConfigStep::Result> StreamSetConfigStep::run() {
    zelto::pimpl::Test& test = data().test.value();
    if (!test.stream) {
        throw std::logic_error("the live test has no stream part");
    }
    test::StreamPlan& plan = run_state().streamPlan.value();
    stream::skip_unplayed_samples(test.stream->samples, test.config.stream.resolutions.value,
                                  plan.streams, plan.hasManifest);
    co_return step_manager::kStreamStatsStep;
}

}  // namespace test_manager::step
