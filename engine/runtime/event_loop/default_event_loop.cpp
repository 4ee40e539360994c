/*
 * Drives one libuv loop and lets other threads reach it through two async handles, one that drains
 * the posted-task queue and one that stops the loop. Timers and socket watchers are created
 * directly on the loop, while a posted task is listed in the queue before its wakeup is sent. The
 * queue and an open flag are held by shared pointers that the handed-out handles receive too. The
 * public class at the end forwards to this implementation.
 */
#include "engine/runtime/event_loop/default_event_loop.h"

#include <unistd.h>
#include <uv.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/runtime/event_loop/error_line.h"
#include "engine/runtime/event_loop/posted_task_queue.h"
#include "engine/runtime/event_loop/uv_handles.h"

namespace zelto {

namespace pimpl {

using utils::event_loop::detail::write_error_line;
using utils::event_loop::detail::write_uv_error;

class DefaultEventLoop final : public EventLoopDelegate {
public:
    DefaultEventLoop();
    ~DefaultEventLoop() override;

    std::unique_ptr<TaskHandle> createSocketWatcher(zelto::SocketWatcher* watcher) override;
    std::unique_ptr<TaskHandle> createTimer(zelto::Timer* timer) override;
    std::unique_ptr<TaskHandle> postTask(zelto::QueuedTask* task) override;

    void run();
    void runOnce();
    void stop();

private:
    static void onPost(uv_async_t* async);
    static void onStop(uv_async_t* async);
    static void closeOnTeardown(uv_handle_t* handle, void* arg);

    uv_loop_t loop_{};
    uv_async_t postWakeup_{};
    uv_async_t stopWakeup_{};
    // The constructor reports failures without throwing, so these flags record how far it got: the
    // loop first, then each wakeup on its own.
    bool loopReady_ = false;
    bool postReady_ = false;
    bool stopReady_ = false;
    // Thread inside run(), 0 while none; moved 0 -> tid by the thread entering
    // run() (compare-and-swap), back to 0 by the same thread on leaving it.
    std::atomic<std::uint32_t> runningThread_{0};
    std::shared_ptr<PostedTaskQueue> posted_ = std::make_shared<PostedTaskQueue>();
    std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
};

DefaultEventLoop::DefaultEventLoop() {
    int rc = uv_loop_init(&loop_);
    if (rc != 0) {
        write_uv_error("uv_loop_init", rc);
        return;
    }
    loopReady_ = true;
    rc = uv_async_init(&loop_, &postWakeup_, onPost);
    if (rc != 0) {
        write_uv_error("uv_async_init", rc);
    } else {
        postReady_ = true;
        postWakeup_.data = this;
    }
    rc = uv_async_init(&loop_, &stopWakeup_, onStop);
    if (rc != 0) {
        write_uv_error("uv_async_init", rc);
    } else {
        stopReady_ = true;
        stopWakeup_.data = this;
    }
}

DefaultEventLoop::~DefaultEventLoop() {
    // Listed tasks never run; their handles stay valid on the shared queue.
    posted_->close();
    open_->store(false);
    if (!loopReady_) {
        return;
    }
    uv_walk(&loop_, closeOnTeardown, nullptr);
    uv_run(&loop_, UV_RUN_NOWAIT);  // completes the closes
    // Gives UV_EBUSY while any handle is still open; uv_close() only finishes during a loop pass,
    // hence the walk and the uv_run() before this.
    const int rc = uv_loop_close(&loop_);
    if (rc != 0) {
        write_uv_error("uv_loop_close", rc);
    }
}

void DefaultEventLoop::closeOnTeardown(uv_handle_t* handle, void*) {
    close_loop_handle(handle);
}

std::unique_ptr<TaskHandle> DefaultEventLoop::createSocketWatcher(zelto::SocketWatcher* watcher) {
    if (!loopReady_) {
        return nullptr;
    }
    return std::make_unique<UvPollHandle>(&loop_, open_, watcher);
}

std::unique_ptr<TaskHandle> DefaultEventLoop::createTimer(zelto::Timer* timer) {
    if (!loopReady_) {
        return nullptr;
    }
    return std::make_unique<UvTimerHandle>(&loop_, open_, timer);
}

std::unique_ptr<TaskHandle> DefaultEventLoop::postTask(zelto::QueuedTask* task) {
    // Listing comes before the wakeup so that the callback finds the task. libuv may merge sends:
    // three quick posts can give one onPost, which is enough because drain() empties the list. A
    // closed queue returns null and no wakeup is sent.
    std::unique_ptr<TaskHandle> handle = posted_->add(task);
    if (handle && postReady_) {
        const int rc = uv_async_send(&postWakeup_);
        if (rc != 0) {
            write_uv_error("uv_async_send", rc);
        }
    }
    return handle;
}

void DefaultEventLoop::run() {
    const auto self = static_cast<std::uint32_t>(gettid());
    std::uint32_t running = 0;
    // A failed exchange loads the holder into `running`: with thread 812 inside run(), a second
    // call reads 812 and reports it.
    if (!runningThread_.compare_exchange_strong(running, self)) {
        write_error_line("run() already called on thread " + std::to_string(running));
        return;
    }
    if (loopReady_) {
        // An initialised async handle keeps the loop alive, so this waits on even without timers
        // or watchers.
        uv_run(&loop_, UV_RUN_DEFAULT);
    }
    runningThread_.store(0);
}

void DefaultEventLoop::runOnce() {
    if (loopReady_) {
        uv_run(&loop_, UV_RUN_ONCE);
    }
}

void DefaultEventLoop::stop() {
    // uv_stop() is not thread-safe, so only the thread inside run() calls it directly. Under
    // runOnce() the id stays 0, so a stop there goes through the wakeup as well.
    if (runningThread_.load() == static_cast<std::uint32_t>(gettid())) {
        uv_stop(&loop_);
        return;
    }
    if (!stopReady_) {
        return;
    }
    const int rc = uv_async_send(&stopWakeup_);
    if (rc != 0) {
        write_uv_error("uv_async_send", rc);
    }
}

void DefaultEventLoop::onPost(uv_async_t* async) {
    static_cast<DefaultEventLoop*>(async->data)->posted_->drain();
}

void DefaultEventLoop::onStop(uv_async_t* async) {
    uv_stop(&static_cast<DefaultEventLoop*>(async->data)->loop_);
}

}  // namespace pimpl

DefaultEventLoop::DefaultEventLoop() : d_(std::make_unique<pimpl::DefaultEventLoop>()) {}

DefaultEventLoop::~DefaultEventLoop() = default;

// The reference points into the owned implementation and is valid only as long as this object.
EventLoopDelegate& DefaultEventLoop::delegate() const {
    return *d_;
}

void DefaultEventLoop::run() {
    d_->run();
}

void DefaultEventLoop::runOnce() {
    d_->runOnce();
}

void DefaultEventLoop::stop() {
    d_->stop();
}

}  // namespace zelto
