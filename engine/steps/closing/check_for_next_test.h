// test_manager::step::CheckForNextTest (42): the last step of every run. It
// stops the live test, lets the results queue send what it holds, and either
// waits until the next run of the series is due or reports that no test
// follows. It always ends the run's chain (error EndOfRun); whether a next run
// starts is the test manager's call.
//
// interrupted: false --interrupt()--> true for the rest of the run; while set,
// every wait of the step ends at once with reason 1. Loop thread only.
#pragma once

#include <optional>

#include "engine/api/test_type.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/step.h"

namespace core {
class ResultQueue;
}

namespace test_manager::step {

inline constexpr step_manager::StepInfo kCheckForNextTest{
    step_manager::kCheckForNextTestStep, test::TestPart::WaitingForNextTest,
    event::compact_index(zelto::ZeltoEventTestCheckForNextTest),
    event::compact_index(zelto::ZeltoEventTestCheckForNextTestFreeze)};

class CheckForNextTest final : public step_manager::Step<kCheckForNextTest> {
public:
    // `next_type` is the type of the next run's configuration, None after the
    // last run; `last_run` says whether this run ends the series (a run
    // followed by a configuration of type None is not the last). The queue is
    // not owned.
    CheckForNextTest(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                     core::EngineData* data, test::RunState* run_state,
                     step_manager::StepId successor, core::ResultQueue* result_queue,
                     zelto::TestType next_type, bool last_run);
    // The last run when `next_type` is None.
    CheckForNextTest(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                     core::EngineData* data, test::RunState* run_state,
                     step_manager::StepId successor, core::ResultQueue* result_queue,
                     zelto::TestType next_type)
        : CheckForNextTest(owner, events, data, run_state, successor, result_queue, next_type,
                           next_type == zelto::TestType::None) {}

    utils::async::Task<Result> run() override;

    // Ends the wait for the next run; reports no event of its own.
    void interrupt() override;
    std::optional<utils::event_loop::ResumeReason> interrupt_reason() const override;

    zelto::TestType next_type() const { return next_type_; }

private:
    core::ResultQueue* result_queue_;
    zelto::TestType next_type_;
    bool last_run_;
    bool interrupted_ = false;
};

}  // namespace test_manager::step
