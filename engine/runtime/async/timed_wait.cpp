/*
 * Awaits a task it owns under a time limit by handing it to wait_with_timeout.
 */
#include "engine/runtime/async/timed_wait.h"

namespace utils::event_loop {

utils::async::Task<ResumeReason> wait_owned_with_timeout(std::chrono::milliseconds interval,
                                                         utils::async::Task<ResumeReason> task,
                                                         AsyncContext* target,
                                                         ResumeReason reason) {
    // wait_with_timeout takes the task by reference, so the task held in this frame must outlive
    // `inner`.
    utils::async::Task<ResumeReason> inner = wait_with_timeout(interval, task, target, reason);
    const ResumeReason result = co_await inner;
    inner.release();
    task.release();
    co_return result;
}

}  // namespace utils::event_loop
