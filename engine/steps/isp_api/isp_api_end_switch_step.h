// test_manager::step::IspApiEndSwitchStep (step 39): whether the run makes
// the ISP API end call (step 38, its successor) or goes straight on to the
// results (step 40). The end call runs only once the start call's reply has
// completed its URL.
#pragma once

#include "engine/steps/framework/step.h"
#include "engine/system/isp_api/isp_api_run.h"

namespace test_manager::step {

inline constexpr step_manager::StepInfo kIspApiEndSwitchInfo{step_manager::kIspApiEndSwitchStep,
                                                             test::TestPart::Closing};

class IspApiEndSwitchStep final : public step_manager::Step<kIspApiEndSwitchInfo> {
public:
    using Step::Step;

    utils::async::Task<Result> run() override {
        if (web_service::should_run_end_call(run_state().ispApi)) {
            co_return successor();
        }
        co_return step_manager::kResultsPrepareStep;
    }
};

}  // namespace test_manager::step
