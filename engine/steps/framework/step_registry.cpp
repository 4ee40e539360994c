// Filing steps by id.
#include "engine/steps/framework/step_registry.h"

#include <utility>

namespace step_manager {

BaseStep& StepRegistry::add(std::unique_ptr<BaseStep> step) {
    BaseStep& added = *step;
    steps.insert_or_assign(added.id(), std::move(step));
    return added;
}

}  // namespace step_manager
