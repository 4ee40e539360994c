// test_manager::step::SpeedEndStep (15): closes the speed part of the live
// test once all its phases ran, then goes on to the next part of the run.
#pragma once

#include "engine/steps/framework/step.h"

namespace test_manager::step {

inline constexpr step_manager::StepInfo kSpeedEnd{step_manager::kSpeedEndStep,
                                                  test::TestPart::Speed};

class SpeedEndStep final : public step_manager::Step<kSpeedEnd> {
public:
    using Step::Step;

    // A speed part still "none" becomes "ok"; a status an interrupt gave it stays.
    utils::async::Task<Result> run() override;
};

}  // namespace test_manager::step
