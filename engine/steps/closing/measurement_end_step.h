// test_manager::step::MeasurementEndStep (36): closes the test's measurements.
// Every interrupted step lands here, and the closing steps follow.
//
// The step is reached more than once when a step after it sends the run back
// (the end-metadata step yields 36 when its wait fails). Only the first
// execution goes on to the successor; every later one skips to step 39, so the
// run cannot circle between 36 and the step after it.
#pragma once

#include <cstdint>

#include "engine/steps/framework/step.h"

namespace test_manager::step {

inline constexpr step_manager::StepInfo kMeasurementEnd{step_manager::kMeasurementEndStep,
                                                        test::TestPart::Closing};

class MeasurementEndStep final : public step_manager::Step<kMeasurementEnd> {
public:
    using Step::Step;

    // Global status "none" becomes "ok" (an interrupt's status stays); the
    // end network and location take the current ones.
    utils::async::Task<Result> run() override;

    // How often the step has run in this run.
    std::uint32_t executions() const { return executions_; }

private:
    std::uint32_t executions_ = 0;
};

}  // namespace test_manager::step
