// The common layers of every step class:
//
//   BaseStep -> NumberedStep<Id> -> Step<Info> [-> InterruptibleStep<Info>]
//            -> family layers -> the concrete step
//
// Step<Info> gives a step its shared state (event manager, engine data, run
// state), the execute coroutine that records the part of the run, resets and
// announces the step, and the two logic hooks. A concrete step overrides
// exactly one hook: run() when it leaves the time-out timer alone, do_next()
// when it stops the timer (the only hook that receives it).
#pragma once

#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/task.h"
#include "engine/steps/framework/base_step.h"
#include "engine/steps/framework/step_info.h"
#include "engine/steps/framework/step_reports.h"
#include "engine/tests/run/run_state.h"

namespace core {
struct EngineData;
}
namespace zelto {
class Timer;
}

namespace step_manager {

template <StepId Id>
class NumberedStep : public BaseStep {
public:
    using BaseStep::BaseStep;

    StepId id() const override { return Id; }
};

template <StepInfo Info>
class Step : public NumberedStep<Info.id> {
public:
    using Result = BaseStep::Result;

    // `events`, `data` and `run_state` outlive the step; none is owned.
    Step(utils::event_loop::AsyncContext* owner, event::EventManager* events,
         core::EngineData* data, test::RunState* run_state, StepId successor) noexcept
        : NumberedStep<Info.id>(owner, successor),
          events_(events),
          data_(data),
          run_state_(run_state) {}

    // Records the part of the run, resets, announces the step (unless it is
    // silent) and yields what do_next yields; an exception passes through.
    utils::async::Task<Result> execute(zelto::Timer& timer) override {
        run_state_->stage = Info.part;
        reset();
        if constexpr (Info.start != kNoEvent) {
            announce_start(*events_, *data_, Info.start);
        }
        co_return co_await do_next(timer);
    }

    // Emits the freeze event, if the step has one; the step keeps running.
    void on_freeze() override {
        if constexpr (Info.freeze != kNoEvent) {
            events_->emit(Info.freeze);
        }
    }

    // Runs at the start of every execution, before the announcement. The
    // common state is not reset: an interrupted step stays interrupted.
    virtual void reset() {}
    // Default: awaits run() and yields its result; leaves the timer armed, so
    // a run() that overruns the time-out freezes.
    virtual utils::async::Task<Result> do_next(zelto::Timer& timer) {
        static_cast<void>(timer);
        co_return co_await run();
    }
    // Default: the first step. Every concrete step overrides run() or do_next().
    virtual utils::async::Task<Result> run() { co_return kFirstStep; }

    event::EventManager& events() const { return *events_; }
    core::EngineData& data() const { return *data_; }
    test::RunState& run_state() const { return *run_state_; }

private:
    event::EventManager* events_;
    core::EngineData* data_;
    test::RunState* run_state_;
};

}  // namespace step_manager
