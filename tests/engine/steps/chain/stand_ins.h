// Stand-ins that the chain's run tests put in place of steps that would ask
// the web service or measure: each has the id, part of the run, events and
// interruptible layer of its class and takes its success path at once.
#pragma once

#include "engine/steps/framework/interruptible_step.h"

namespace chain_test {

// Yields `Next`, or the successor the chain gave the step when `Next` is 0.
template <step_manager::StepInfo Info, step_manager::StepId Next = step_manager::kNoStep>
class StandIn final : public step_manager::InterruptibleStep<Info> {
public:
    using Result = step_manager::BaseStep::Result;
    using step_manager::InterruptibleStep<Info>::InterruptibleStep;

    utils::async::Task<Result> run() override {
        co_return Next == step_manager::kNoStep ? this->successor() : Next;
    }
};

}  // namespace chain_test
