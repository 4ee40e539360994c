// Closing the speed part.
#include "engine/steps/closing/speed_end_step.h"

#include "engine/core/engine_data/engine_data.h"

namespace test_manager::step {

utils::async::Task<SpeedEndStep::Result> SpeedEndStep::run() {
    auto& test = data().test;
    // Without a live test or a speed part the check stops before any dereference, and the run
    // simply goes on.
    if (test && test->speed && test->speed->status == zelto::TestStatusNone) {
        test->speed->status = zelto::TestStatusOk;
    }
    co_return successor();
}

}  // namespace test_manager::step
