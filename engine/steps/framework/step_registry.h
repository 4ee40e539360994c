// step_manager::StepRegistry: the steps of one test run by id, the id the run
// starts with and the step the runner is executing.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/steps/chain/step_ids.h"
#include "engine/steps/framework/base_step.h"
#include "engine/steps/framework/step_id.h"

namespace step_manager {

struct StepRegistry {
    StepId first = kFirstStep;
    std::unordered_map<StepId, std::unique_ptr<BaseStep>> steps;
    // Set while the runner executes a step (before its timer is armed);
    // null between runs.
    BaseStep* current = nullptr;

    // Files the step under its own id(); a step already filed there is
    // destroyed at once. Returns the step.
    BaseStep& add(std::unique_ptr<BaseStep> step);
};

}  // namespace step_manager
