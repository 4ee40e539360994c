// step_manager::InterruptibleStep<Info>: the layer of the steps that an
// interrupt sends on to the closing steps (kTestEndStep).
//
// interrupted: false --interrupt()--> true, for the rest of the run. Both
// moves happen on the loop thread, while execute is suspended or nested in an
// event the step emits; nothing is locked.
#pragma once

#include <optional>

#include "engine/runtime/async/resume_reason.h"
#include "engine/steps/framework/step.h"

namespace step_manager {

template <StepInfo Info>
class InterruptibleStep : public Step<Info> {
    static_assert(Info.start != kNoEvent, "an interruptible step reports its start event");

public:
    using Result = BaseStep::Result;
    using Step<Info>::Step;

    // Interrupted once: every wait of the step ends at once with reason 1.
    // Otherwise none, without asking the owner.
    std::optional<utils::event_loop::ResumeReason> interrupt_reason() const override {
        if (interrupted_) {
            return utils::event_loop::ResumeReason::Interrupted;
        }
        return std::nullopt;
    }

    // The step's own execution; when the step was interrupted at any moment
    // of it, the result becomes step 36 (an exception still passes through).
    utils::async::Task<Result> execute(zelto::Timer& timer) override {
        Result result = co_await Step<Info>::execute(timer);
        if (interrupted_) {
            co_return kTestEndStep;
        }
        co_return result;
    }

    // Records and reports the interrupt, then resumes every pending wait of
    // the step with reason 1.
    void interrupt() override {
        interrupted_ = true;
        announce_interrupt(this->events(), this->data(), Info.start);
        this->cancel(utils::event_loop::ResumeReason::Interrupted);
    }

    bool interrupted() const { return interrupted_; }

private:
    bool interrupted_ = false;
};

}  // namespace step_manager
