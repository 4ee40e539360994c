/*
 * Defines the virtual destructor through which owners delete a delegate's handle.
 */
#include "engine/runtime/event_loop/task_handle.h"

namespace zelto {

TaskHandle::~TaskHandle() = default;

}  // namespace zelto
