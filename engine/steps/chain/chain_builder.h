// step_manager::ChainBuilder: files the steps of one run in its runner, last
// step first, so that each step can be given the id of the step filed just
// before it (the step that follows it in the chain).
#pragma once

#include <memory>
#include <utility>

#include "engine/steps/chain/step_chain.h"
#include "engine/steps/framework/base_step.h"

namespace event {
class EventManager;
}

namespace step_manager {

class ChainBuilder {
public:
    explicit ChainBuilder(const RunSetup& run) : run_(run) {}

    // Files a step that takes `successor`, followed by the class's own inputs.
    template <typename S, typename... Inputs>
    void add_with(StepId successor, Inputs&&... inputs) {
        file(std::make_unique<S>(run_.steps, events(), run_.data, run_.runState, successor,
                                 std::forward<Inputs>(inputs)...));
    }

    // Files a step whose successor is the step filed last.
    template <typename S, typename... Inputs>
    void add_chained(Inputs&&... inputs) {
        add_with<S>(previous_, std::forward<Inputs>(inputs)...);
    }

    // Files a step that names its next ids itself: its successor is kNoStep.
    template <typename S, typename... Inputs>
    void add(Inputs&&... inputs) {
        add_with<S>(kNoStep, std::forward<Inputs>(inputs)...);
    }

    // The id of the step filed last; kNoStep before the first.
    StepId previous() const { return previous_; }

private:
    event::EventManager* events() const;
    // Files the step under its own id, replacing (with an error line) a step
    // already filed there.
    void file(std::unique_ptr<BaseStep> step);

    const RunSetup& run_;
    StepId previous_ = kNoStep;
};

}  // namespace step_manager
