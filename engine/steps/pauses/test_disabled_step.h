// test_manager::step::TestDisabledStep: where the chain goes when the web
// service disables the browse (step 17) or stream (step 23) test of a run.
// The step holds the run for its wait (2000 ms, given by the registry), then
// marks the part disabled in the live test and goes on.
#pragma once

#include <chrono>
#include <cstdint>

#include "engine/runtime/async/async_timer.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/interruptible_step.h"

namespace core {
struct EngineData;
}

namespace test_manager::step {

// What the registry gives both disabled-test steps, whatever the configuration.
inline constexpr std::chrono::milliseconds kDisabledTestWait{2000};

// Gives the browse or stream part of the live test the disabled status; other
// parts, or a live test without that part, are left alone.
void mark_part_disabled(core::EngineData& data, test::TestPart part);

// Reports how the wait ended: "time elapsed" when it ran out, the error
// event when it was cut short. True for the first.
bool report_disabled_wait(utils::event_loop::ResumeReason reason, event::EventManager& events);

template <step_manager::StepInfo Info>
class TestDisabledStep : public step_manager::InterruptibleStep<Info> {
public:
    using Result = step_manager::BaseStep::Result;

    TestDisabledStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                     core::EngineData* data, test::RunState* run_state,
                     step_manager::StepId successor, std::chrono::milliseconds wait) noexcept
        : step_manager::InterruptibleStep<Info>(owner, events, data, run_state, successor),
          wait_(wait) {}

    std::chrono::milliseconds wait() const { return wait_; }

    // The wait is the step's whole work, so the step never freezes.
    utils::async::Task<Result> do_next(zelto::Timer& timer) override {
        timer.stop();
        utils::event_loop::AsyncTimer hold(wait_, this);
        const utils::event_loop::ResumeReason reason = co_await hold;
        if (!report_disabled_wait(reason, this->events())) {
            // The part keeps its status: the interrupt marks the parts itself.
            co_return step_manager::kTestEndStep;
        }
        this->mark_disabled();
        co_return this->successor();
    }

    virtual void mark_disabled() { mark_part_disabled(this->data(), Info.part); }

private:
    std::chrono::milliseconds wait_;
};

inline constexpr step_manager::StepInfo kBrowseDisabled{
    step_manager::kBrowseDisabledStep, test::TestPart::Browse,
    event::compact_index(zelto::ZeltoEventTestDisabled),
    event::compact_index(zelto::ZeltoEventTestDisabledFreeze)};
inline constexpr step_manager::StepInfo kStreamDisabled{
    step_manager::kStreamDisabledStep, test::TestPart::Stream,
    event::compact_index(zelto::ZeltoEventTestDisabled),
    event::compact_index(zelto::ZeltoEventTestDisabledFreeze)};

class BrowseDisabledStep final : public TestDisabledStep<kBrowseDisabled> {
public:
    using TestDisabledStep::TestDisabledStep;
};

class StreamDisabledStep final : public TestDisabledStep<kStreamDisabled> {
public:
    using TestDisabledStep::TestDisabledStep;
};

}  // namespace test_manager::step
