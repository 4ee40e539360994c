// Running a loop exactly as long as one main task needs: the thread body of
// an engine-owned loop (a speed-test task executor runs its main task this
// way on its transfer thread).
//
//   result = 4 --main task yields v--> v,   loop stopped
//              --std exception-->      3,   "caught exception: {what}" logged
//              --other exception-->    3,   "caught exception: unknown exception"
//              --never ends-->         4    (the loop was stopped by other means)
//
// The loop is stopped in every case in which the task ends. A task that ends
// before run() starts leaves a pending stop, so run() returns after its first
// iteration. All of it runs on the loop's thread.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/runtime/async/task.h"
#include "engine/runtime/event_loop/default_event_loop.h"

namespace test_manager::common {

// Shared by the thread that runs the loop and the coroutine that stops it.
// The thread clears `loop` when it stops waiting, so a main task that ends
// later stops nothing.
struct LoopRunState {
    std::int32_t result = 4;
    zelto::DefaultEventLoop* loop = nullptr;
};

// Awaits the main task, stores its result and stops the loop.
utils::async::Task<void> run_until_done(utils::async::Task<std::int32_t> main_task,
                                        std::shared_ptr<LoopRunState> state);

// Starts run_until_done on an already started main task, runs `loop` on the
// calling thread until it is stopped and returns the result (see above).
std::int32_t run_task_on_loop(zelto::DefaultEventLoop& loop,
                              utils::async::Task<std::int32_t> main_task);

}  // namespace test_manager::common
