/*
 * Defines the delegate interface's virtual destructor out of line.
 */
#include "engine/runtime/event_loop/event_loop_delegate.h"

namespace zelto {

EventLoopDelegate::~EventLoopDelegate() = default;

}  // namespace zelto
