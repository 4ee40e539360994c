/*
 * Ends a wait in an order that lets the resumed coroutine destroy the awaiter.
 */
#include "engine/runtime/async/async_awaiter.h"

namespace utils::event_loop {

void AsyncAwaiterBase::cancel(ResumeReason reason) {
    std::coroutine_handle<> waiter = take_waiter();
    AsyncContext::cancel(reason);
    resume_if_waiting(waiter);
}

}  // namespace utils::event_loop
