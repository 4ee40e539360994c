// The event loops of C hosts and the entry points through which a host drives
// the engine's timers, queued tasks and socket watchers.
#include <memory>
#include <utility>

#include "engine/api/c/c_event_loop.h"
#include "engine/api/c/zelto.h"
#include "engine/runtime/event_loop/error_line.h"
#include "engine/runtime/event_loop/queued_task.h"
#include "engine/runtime/event_loop/socket_less_event_loop_delegate.h"
#include "engine/runtime/event_loop/socket_watcher.h"
#include "engine/runtime/event_loop/task_handle.h"
#include "engine/runtime/event_loop/timer.h"

namespace zelto::c_api {

namespace {

// Wraps the handle a host's creation callback returned. The engine cancels
// each unit it stops using once, then deletes this; cancel is still guarded,
// because a second call would hand the host a handle it has already released.
class HostHandle final : public zelto::TaskHandle {
public:
    HostHandle(zelto_cancel_cb cancel, void* user) : cancel_(cancel), user_(user) {}

    void adopt(void* host) { host_ = host; }

    void cancel() override {
        if (const zelto_cancel_cb cancel = std::exchange(cancel_, nullptr)) {
            cancel(host_, user_);
        }
    }

private:
    zelto_cancel_cb cancel_;
    void* user_;
    void* host_ = nullptr;
};

// The wrapper is made before the host's creation callback runs, so that no
// failure can follow a unit the host has already scheduled.
template <class Handle, class Create, class Unit>
std::unique_ptr<zelto::TaskHandle> schedule(const HostCallbacks<Create>& callbacks, Unit* unit) {
    if (callbacks.create == nullptr) {
        return nullptr;
    }
    auto handle = std::make_unique<HostHandle>(callbacks.cancel, callbacks.user);
    handle->adopt(callbacks.create(reinterpret_cast<Handle*>(unit), callbacks.user));
    return handle;
}

class FullLoop final : public CEventLoop, public zelto::EventLoopDelegate {
public:
    zelto::EventLoopDelegate& delegate() override { return *this; }
    bool complete() const override {
        return timers.complete() && tasks.complete() && watchers.complete();
    }

    std::unique_ptr<zelto::TaskHandle> createSocketWatcher(zelto::SocketWatcher* watcher) override {
        return schedule<zelto_socket_watcher>(watchers, watcher);
    }
    std::unique_ptr<zelto::TaskHandle> createTimer(zelto::Timer* timer) override {
        return schedule<zelto_timer>(timers, timer);
    }
    std::unique_ptr<zelto::TaskHandle> postTask(zelto::QueuedTask* task) override {
        return schedule<zelto_queued_task>(tasks, task);
    }
};

class SocketLessLoop final : public CEventLoop, public zelto::SocketLessEventLoopDelegate {
public:
    zelto::EventLoopDelegate& delegate() override { return *this; }
    bool complete() const override { return timers.complete() && tasks.complete(); }

    std::unique_ptr<zelto::TaskHandle> createTimer(zelto::Timer* timer) override {
        return schedule<zelto_timer>(timers, timer);
    }
    std::unique_ptr<zelto::TaskHandle> postTask(zelto::QueuedTask* task) override {
        return schedule<zelto_queued_task>(tasks, task);
    }
};

// The host owns the loop from here until zelto_event_loop_delegate_free.
zelto_event_loop_delegate* loop_handle(CEventLoop* loop) {
    return reinterpret_cast<zelto_event_loop_delegate*>(loop);
}

// Engine work that the host runs must not unwind into C: it is reported on
// standard error, as the engine's own loop reports what escapes libuv's
// callbacks, and dropped (a task's posting has ended by then; a timer and a
// watcher stay as the work left them).
template <class Work>
void run_engine_work(const char* entry, Work&& work) noexcept {
    try {
        work();
    } catch (...) {
        utils::event_loop::detail::write_current_exception(entry);
    }
}

}  // namespace

}  // namespace zelto::c_api

using zelto::c_api::loop_of;

extern "C" {

zelto_event_loop_delegate* zelto_event_loop_delegate_new(void) noexcept {
    try {
        return zelto::c_api::loop_handle(std::make_unique<zelto::c_api::FullLoop>().release());
    } catch (...) {
        return nullptr;
    }
}

zelto_event_loop_delegate* zelto_socket_less_event_loop_delegate_new(void) noexcept {
    try {
        return zelto::c_api::loop_handle(
            std::make_unique<zelto::c_api::SocketLessLoop>().release());
    } catch (...) {
        return nullptr;
    }
}

void zelto_event_loop_delegate_free(zelto_event_loop_delegate* loop) noexcept {
    delete loop_of(loop);
}

void zelto_event_loop_delegate_set_timer_callback(zelto_event_loop_delegate* loop,
                                                  zelto_timer_create_cb create,
                                                  zelto_cancel_cb cancel, void* user) noexcept {
    loop_of(loop)->timers = {create, cancel, user};
}

void zelto_event_loop_delegate_set_queued_task_callback(zelto_event_loop_delegate* loop,
                                                        zelto_queued_task_create_cb create,
                                                        zelto_cancel_cb cancel,
                                                        void* user) noexcept {
    loop_of(loop)->tasks = {create, cancel, user};
}

void zelto_event_loop_delegate_set_socket_watcher_callback(zelto_event_loop_delegate* loop,
                                                           zelto_socket_watcher_create_cb create,
                                                           zelto_cancel_cb cancel,
                                                           void* user) noexcept {
    loop_of(loop)->watchers = {create, cancel, user};
}

void zelto_run_queued_task(zelto_queued_task* task) noexcept {
    zelto::c_api::run_engine_work("zelto_run_queued_task",
                                  [task] { reinterpret_cast<zelto::QueuedTask*>(task)->run(); });
}

void zelto_cancel_queued_task(zelto_queued_task* task) noexcept {
    zelto::c_api::run_engine_work("zelto_cancel_queued_task",
                                  [task] { reinterpret_cast<zelto::QueuedTask*>(task)->cancel(); });
}

void zelto_timer_on_timeout(zelto_timer* timer) noexcept {
    zelto::c_api::run_engine_work("zelto_timer_on_timeout",
                                  [timer] { reinterpret_cast<zelto::Timer*>(timer)->timeout(); });
}

int64_t zelto_timer_get_interval(const zelto_timer* timer) noexcept {
    return reinterpret_cast<const zelto::Timer*>(timer)->interval().count();
}

bool zelto_timer_is_single_shot(const zelto_timer* timer) noexcept {
    return reinterpret_cast<const zelto::Timer*>(timer)->isSingleShot();
}

int zelto_socket_watcher_get_fd(const zelto_socket_watcher* watcher) noexcept {
    return reinterpret_cast<const zelto::SocketWatcher*>(watcher)->nativeHandle();
}

int zelto_socket_watcher_get_events(const zelto_socket_watcher* watcher) noexcept {
    return reinterpret_cast<const zelto::SocketWatcher*>(watcher)->events();
}

void zelto_socket_watcher_on_events(zelto_socket_watcher* watcher, int events) noexcept {
    zelto::c_api::run_engine_work("zelto_socket_watcher_on_events", [watcher, events] {
        reinterpret_cast<zelto::SocketWatcher*>(watcher)->onEvents(events);
    });
}

}  // extern "C"
