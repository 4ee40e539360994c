// Closing the test's measurements.
#include "engine/steps/closing/measurement_end_step.h"

#include "engine/core/engine_data/engine_data.h"
#include "engine/runtime/logging/engine_loggers.h"

namespace test_manager::step {

utils::async::Task<MeasurementEndStep::Result> MeasurementEndStep::run() {
    core::EngineData& engine = data();
    if (engine.test && engine.test->globalStatus == zelto::TestStatusNone) {
        engine.test->globalStatus = zelto::TestStatusOk;
    }
    // Copied on each execution, so when the run is sent back here the end values are overwritten
    // with the then current ones.
    engine.networkEnd = engine.network;
    engine.locationEnd = engine.location;

    ++executions_;
    // With successor 37, the first execution yields 37 and a second one yields 39. With successor
    // 39 both give the same answer, so the log line is skipped.
    if (executions_ == 1 || successor() == step_manager::kIspApiEndSwitchStep) {
        co_return successor();
    }
    logging::loggers::step()->info("measurement end reached again, going on with step {}",
                                   step_manager::kIspApiEndSwitchStep);
    co_return step_manager::kIspApiEndSwitchStep;
}

}  // namespace test_manager::step
