// step_manager::StepRunner: runs the chain of steps of one test run.
//
// run() starts at the registry's first id and, step after step, arms the
// step's time-out timer (its expiry calls on_freeze once), awaits the step's
// execute and goes on with the id it yields, until an id names no step or a
// step yields an error. The runner logs nothing and emits nothing.
//
// The runner is the owner context of every step of its run. Everything runs
// on the loop thread of the test run; interrupt_current is called there too,
// while run() is suspended or nested in an event that the executing step emits.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/steps/framework/base_step.h"
#include "engine/steps/framework/step_registry.h"

namespace step_manager {

class StepRunner : public utils::event_loop::AsyncContext {
public:
    enum class Status : std::int32_t {
        Done = 0,         // the chain ran out, or a step ended the run without a failure
        Failed = 1,       // a step yielded Error::Failed
        FailedOther = 2,  // a step yielded Error::FailedOther
    };

    StepRunner(StepId first, utils::event_loop::AsyncContext* owner);
    // Destroys the registry and every step.
    ~StepRunner() override;

    // Runs the chain once. Starts at once and runs until a step first
    // suspends; a step's exception ends the task with that exception.
    utils::async::Task<Status> run();

    // The step filed under `id`, or null.
    BaseStep* find_step(StepId id) const;

    // Interrupts the step being executed; between steps and outside run(),
    // nothing happens.
    void interrupt_current();

    StepRegistry& registry() { return *registry_; }
    BaseStep* current() const { return registry_->current; }

    // What an error of a step makes of the run.
    static Status status_of(BaseStep::Error error);

private:
    std::unique_ptr<StepRegistry> registry_;
};

}  // namespace step_manager
