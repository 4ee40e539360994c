#include "engine/steps/speed/upload_steps.h"

#include <exception>

#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/threads/worker_thread.h"
#include "engine/runtime/utils/random.h"

namespace test_manager::step {

utils::async::Task<SpeedUploadDataGenerationStep::Result> SpeedUploadDataGenerationStep::run() {
    using utils::event_loop::AsyncContext;
    using utils::event_loop::WorkerThread;
    std::string& payload = run_state().uploadPayload;
    const std::size_t length = run_state().upload.randomBufferSize;
    std::exception_ptr failure;
    // Allocated here and only filled by the worker: made on the worker, the
    // buffer would come from that thread's malloc arena, which keeps a freed
    // buffer of that size, so a long series would hold one payload per arena
    // it passed through.
    payload.assign(length, '\0');
    // The worker writes the payload and `failure`, then resolves its latch;
    // the step reads them only after the join. The worker reports to the
    // loop's root context, not to this step, so an interrupt does not end the
    // wait while the thread still writes the payload.
    auto worker = WorkerThread<void>::start(
        utils::event_loop::current_event_loop(),
        [&payload, &failure] {
            try {
                utils::fill_random_string(payload);
            } catch (...) {
                failure = std::current_exception();
            }
        },
        AsyncContext::current());
    static_cast<void>(co_await utils::event_loop::joinWorkerThread(worker));
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return step_manager::kUploadTestStep;
}

}  // namespace test_manager::step
