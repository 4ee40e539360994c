#include "engine/runtime/async/run_until_done.h"

#include <exception>
#include <utility>

#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task_executor_log.h"

namespace test_manager::common {

utils::async::Task<void> run_until_done(utils::async::Task<std::int32_t> main_task,
                                        std::shared_ptr<LoopRunState> state) {
    std::exception_ptr failure;
    try {
        state->result = co_await main_task;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Any exception stops the loop: one that is not of the standard
        // family would otherwise leave the thread running its loop for ever.
        utils::async::log_caught_exception(failure);
        state->result = static_cast<std::int32_t>(utils::event_loop::ResumeReason::Error);
    }
    if (state->loop != nullptr) {
        state->loop->stop();
    }
}

std::int32_t run_task_on_loop(zelto::DefaultEventLoop& loop,
                              utils::async::Task<std::int32_t> main_task) {
    auto state = std::make_shared<LoopRunState>();
    state->loop = &loop;
    utils::async::Task<void> watcher = run_until_done(std::move(main_task), state);
    loop.run();
    state->loop = nullptr;
    return state->result;
}

}  // namespace test_manager::common
