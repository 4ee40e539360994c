#include "engine/runtime/async/run_detached.h"

#include <exception>
#include <utility>

namespace utils::async {

namespace {

Task<void> cancel_when_zero(Task<std::int32_t> wait, utils::event_loop::AsyncContext* context) {
    try {
        const std::int32_t status = co_await wait;
        if (status == 0) {
            context->cancel(utils::event_loop::ResumeReason::Ok);
        }
    } catch (const std::exception&) {
        // Nobody awaits this coroutine: a failed wait cancels nothing.
    }
}

}  // namespace

void run_detached(Task<std::int32_t> wait, utils::event_loop::AsyncContext& context) {
    // The handle is dropped at once; the frame lives until the wait ends.
    cancel_when_zero(std::move(wait), &context).release();
}

}  // namespace utils::async
