// step_manager::BaseStep: what the step runner knows of a step. A step is an
// asynchronous context below the runner, so cancelling it resumes every wait
// of its logic at once.
//
// The runner asks for timeout(), arms a single-shot timer whose expiry calls
// on_freeze(), awaits execute() with that timer and goes on with the id that
// execute yields. interrupt() reaches the step the runner is executing.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/steps/framework/step_id.h"

namespace zelto {
class Timer;
}

namespace step_manager {

class BaseStep : public utils::event_loop::AsyncContext {
public:
    // Ends the run; the runner turns it into its Status.
    enum class Error : std::int32_t {
        Failed = 0,       // Status 1
        FailedOther = 1,  // Status 2
        EndOfRun = 2,     // Status 0: the run ends without a failure
    };
    // The next step's id, or the error that ends the run.
    using Result = std::expected<StepId, Error>;

    // `owner` is both the parent and the context the step links into while a
    // wait of it is pending (the run's step runner).
    BaseStep(utils::event_loop::AsyncContext* owner, StepId successor) noexcept
        : AsyncContext(owner), successor_(successor) {}

    // 10000 ms unless a step says otherwise.
    virtual std::chrono::milliseconds timeout() const { return std::chrono::milliseconds(10000); }
    virtual StepId id() const = 0;
    // One execution of the step. Starts at once and runs until its logic
    // first waits; the timer is the runner's time-out timer for this execution.
    virtual utils::async::Task<Result> execute(zelto::Timer& timer) = 0;
    // Default: nothing; the step runs on to its own result.
    virtual void interrupt() {}
    // Called once by the time-out timer while execute is pending. Default: nothing.
    virtual void on_freeze() {}

    // The id the registry chained after this step; 0 for the last step or a
    // step that names its next ids itself.
    StepId successor() const { return successor_; }

private:
    StepId successor_;
};

}  // namespace step_manager
