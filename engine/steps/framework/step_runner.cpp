// The step loop of a test run.
#include "engine/steps/framework/step_runner.h"

#include <memory>

#include "engine/runtime/event_loop/timer.h"

namespace step_manager {

namespace {

// Clears the executing step on every way out of run(): its end, an exception,
// or the destruction of its suspended frame.
class CurrentStepGuard {
public:
    explicit CurrentStepGuard(StepRegistry& registry) : registry_(registry) {}
    CurrentStepGuard(const CurrentStepGuard&) = delete;
    CurrentStepGuard& operator=(const CurrentStepGuard&) = delete;
    ~CurrentStepGuard() { registry_.current = nullptr; }

private:
    StepRegistry& registry_;
};

}  // namespace

StepRunner::StepRunner(StepId first, utils::event_loop::AsyncContext* owner)
    : AsyncContext(owner), registry_(std::make_unique<StepRegistry>()) {
    registry_->first = first;
}

StepRunner::~StepRunner() = default;

StepRunner::Status StepRunner::status_of(BaseStep::Error error) {
    switch (error) {
        case BaseStep::Error::Failed:
            return Status::Failed;
        case BaseStep::Error::FailedOther:
            return Status::FailedOther;
        case BaseStep::Error::EndOfRun:
            break;
    }
    return Status::Done;
}

utils::async::Task<StepRunner::Status> StepRunner::run() {
    CurrentStepGuard guard(*registry_);
    StepId next = registry_->first;
    for (;;) {
        BaseStep* step = find_step(next);
        registry_->current = step;
        if (step == nullptr) {
            co_return Status::Done;
        }
        // Single shot: a step that overruns freezes once and keeps running.
        // The timer dies right after the step's task, before the next step's
        // timer exists, so an expiry never reaches another step. The callback
        // touches nothing after on_freeze: a freeze that interrupts the step
        // can finish it, and the runner then drops this timer from inside it.
        std::shared_ptr<zelto::Timer> timer =
            zelto::Timer::singleShot(step->timeout(), [step] { step->on_freeze(); });
        BaseStep::Result result = co_await step->execute(*timer);
        timer.reset();
        if (!result) {
            co_return status_of(result.error());
        }
        next = *result;
    }
}

BaseStep* StepRunner::find_step(StepId id) const {
    const auto found = registry_->steps.find(id);
    return found == registry_->steps.end() ? nullptr : found->second.get();
}

void StepRunner::interrupt_current() {
    if (BaseStep* step = registry_->current) {
        step->interrupt();
    }
}

}  // namespace step_manager
