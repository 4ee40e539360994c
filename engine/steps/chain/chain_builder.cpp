// Filing the steps of a run.
#include "engine/steps/chain/chain_builder.h"

#include "engine/runtime/logging/engine_loggers.h"
#include "engine/steps/framework/run_inputs.h"

namespace step_manager {

event::EventManager* ChainBuilder::events() const {
    return run_.services->events;
}

void ChainBuilder::file(std::unique_ptr<BaseStep> step) {
    // The id is read before the move below empties `step`; previous_ needs it afterwards, since
    // the next add_chained call passes it on as its step's successor.
    const StepId id = step->id();
    if (run_.steps->find_step(id) != nullptr) {
        logging::loggers::test_runner()->error("step already exist for id {}", id);
    }
    run_.steps->registry().add(std::move(step));
    previous_ = id;
}

}  // namespace step_manager
