// What the engine's own delegates may know of a queued task beyond its public
// interface.
#pragma once

#include <memory>
#include <optional>

#include "engine/runtime/event_loop/queued_task.h"

namespace zelto::pimpl {

struct QueuedTaskAccess {
    // The shared owner of `task` when it was made by QueuedTask::makeShared (or
    // init); nullopt for a task owned some other way. A delegate locks it while
    // running the task so that an owner dropping it elsewhere cannot free it
    // mid-run.
    static std::optional<std::weak_ptr<zelto::QueuedTask>> sharedOwner(
        const zelto::QueuedTask& task);
};

}  // namespace zelto::pimpl
