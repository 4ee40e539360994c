// test_manager::step::pending: stand-ins for the step classes of the chain
// that are not built yet. A stand-in has the id, the part of the run, the
// start and freeze events and the layer (interruptible or not) of the class
// it stands for, takes the same constructor arguments (the class's own inputs
// are accepted and dropped) and follows the class's success path at once.
//
// A stand-in for a stream step that would measure marks that part of the
// live test as disabled, so a run reports the part as not run instead of as
// measured.
#pragma once

#include <type_traits>

#include "engine/steps/framework/interruptible_step.h"
#include "engine/steps/framework/step.h"

namespace test_manager::step::pending {

// The steps that an interrupt does not send on to the closing steps.
constexpr bool is_interruptible(step_manager::StepId id) {
    switch (id) {
        case 15:
        case 25:
        case 31:
        case 36:
        case 38:
        case 39:
        case 40:
        case 41:
        case 42:
            return false;
        default:
            return true;
    }
}

template <step_manager::StepInfo Info>
using PendingLayer =
    std::conditional_t<is_interruptible(Info.id), step_manager::InterruptibleStep<Info>,
                       step_manager::Step<Info>>;

// Marks the browse or stream part of the live test disabled; other parts
// are left alone.
void mark_not_run(core::EngineData& data, test::TestPart part);

template <step_manager::StepInfo Info, step_manager::StepId Next, test::TestPart NotRun>
class PendingLogic : public PendingLayer<Info> {
public:
    using Result = step_manager::BaseStep::Result;
    using PendingLayer<Info>::PendingLayer;

    utils::async::Task<Result> run() override {
        if constexpr (NotRun != test::TestPart::None) {
            mark_not_run(this->data(), NotRun);
        }
        co_return Next;
    }
};

// Stands for a class that names its next ids itself (the registry gives it no
// successor).
template <step_manager::StepInfo Info, step_manager::StepId Next,
          test::TestPart NotRun = test::TestPart::None>
class PendingStep final : public PendingLogic<Info, Next, NotRun> {
public:
    template <typename... Inputs>
    PendingStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                core::EngineData* data, test::RunState* run_state, step_manager::StepId successor,
                Inputs&&...)
        : PendingLogic<Info, Next, NotRun>(owner, events, data, run_state, successor) {}
};

}  // namespace test_manager::step::pending
