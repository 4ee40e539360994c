// zelto::TaskHandle: what an event-loop delegate hands back for every unit of
// work it schedules (a timer, a socket watch, a posted task). The unit that owns
// the handle withdraws its work by calling cancel() and then deleting the handle.
#pragma once

#include "engine/api/export.h"

namespace zelto {

class ZELTO_EXPORT TaskHandle {
public:
    TaskHandle() = default;
    TaskHandle(const TaskHandle&) = default;
    TaskHandle& operator=(const TaskHandle&) = default;
    virtual ~TaskHandle();

    // Withdraws the scheduled work: no expiry, readiness report or run that has
    // not begun may follow. Harmless when the work is already over.
    virtual void cancel() = 0;
};

}  // namespace zelto
