/*
 * Runs a video's page scripts through a browser manager that lives in the coroutine's frame.
 */
#include "engine/steps/stream/injection_run.h"

#include <utility>

#include "engine/runtime/event_loop/loop_stack.h"

namespace test_manager::stream {

utils::async::Task<browser::injection::Result> runInjections(
    utils::event_loop::AsyncContext* parent, InjectionInputs inputs) {
    browser::injection::Manager manager(parent, std::move(inputs.executable), inputs.url,
                                        utils::event_loop::current_event_loop(), inputs.os,
                                        inputs.osVersion);
    // Awaited here, not handed on as a task, so the manager and `inputs` stay alive until the run
    // ends.
    co_return co_await manager.run(inputs.commands);
}

}  // namespace test_manager::stream
