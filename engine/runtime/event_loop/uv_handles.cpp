/*
 * Wraps libuv timers and polls so that the loop can call a Timer or SocketWatcher and drop the
 * handle at any moment. A constructor initialises the libuv object and then starts it, and
 * initialised_ records whether the loop has come to know it. cancel(), which the destructors also
 * run, uses that flag and the shared open_ flag to choose between deleting the object, letting go
 * of it, or closing it through libuv.
 */
#include "engine/runtime/event_loop/uv_handles.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "engine/runtime/event_loop/error_line.h"
#include "engine/runtime/event_loop/socket_watcher.h"
#include "engine/runtime/event_loop/timer.h"

namespace zelto::pimpl {

namespace {

using utils::event_loop::detail::write_current_exception;
using utils::event_loop::detail::write_uv_error;

// The type tag picks the struct that was allocated, so the delete matches the new; a uv_handle_t
// pointer would name the wrong type.
void free_loop_handle(uv_handle_t* handle) {
    if (handle->type == UV_TIMER) {
        std::unique_ptr<uv_timer_t> owned(reinterpret_cast<uv_timer_t*>(handle));
    } else if (handle->type == UV_POLL) {
        std::unique_ptr<uv_poll_t> owned(reinterpret_cast<uv_poll_t*>(handle));
    }
}

// Exceptions never unwind through libuv's frames.
void on_timer(uv_timer_t* handle) {
    try {
        static_cast<zelto::Timer*>(handle->data)->timeout();
    } catch (...) {
        write_current_exception("Timer::timeout");
    }
}

}  // namespace

void close_loop_handle(uv_handle_t* handle) {
    // libuv asserts when uv_close runs twice on one handle.
    if (uv_is_closing(handle) != 0) {
        return;
    }
    const bool ours = handle->type == UV_TIMER || handle->type == UV_POLL;
    uv_close(handle, ours ? free_loop_handle : nullptr);
}

UvTimerHandle::UvTimerHandle(uv_loop_t* loop, LoopOpen open, zelto::Timer* timer)
    : open_(std::move(open)), timer_(std::make_unique<uv_timer_t>()) {
    // uv_timer_init leaves data alone, so the pointer is in place before on_timer can run.
    timer_->data = timer;
    // The first expiry counts from now, not from the start of this iteration.
    uv_update_time(loop);
    int rc = uv_timer_init(loop, timer_.get());
    if (rc != 0) {
        write_uv_error("uv_timer_ini", rc);
        return;
    }
    initialised_ = true;
    // Clamping comes before the unsigned cast: -5 becomes 0, where a bare cast would give a wait
    // of nearly 2^64 ms.
    const auto interval =
        static_cast<std::uint64_t>(std::max<std::int64_t>(timer->interval().count(), 0));
    rc = uv_timer_start(timer_.get(), on_timer, interval, timer->isSingleShot() ? 0 : interval);
    if (rc != 0) {
        write_uv_error("uv_timer_start", rc);
    }
}

UvTimerHandle::~UvTimerHandle() {
    cancel();
}

void UvTimerHandle::cancel() {
    if (!timer_) {
        return;
    }
    // Only an initialised timer is linked into the loop, so this one can be deleted at once.
    if (!initialised_) {
        timer_.reset();  // libuv never knew it
        return;
    }
    if (!*open_) {
        (void)timer_.release();  // closed and freed with its loop
        return;
    }
    uv_timer_stop(timer_.get());
    // Ownership passes to the close callback, as libuv still uses the memory until then.
    close_loop_handle(reinterpret_cast<uv_handle_t*>(timer_.release()));
}

UvPollHandle::UvPollHandle(uv_loop_t* loop, LoopOpen open, zelto::SocketWatcher* watcher)
    : open_(std::move(open)), poll_(std::make_unique<uv_poll_t>()), watcher_(watcher) {
    int rc = uv_poll_init_socket(loop, poll_.get(), watcher->nativeHandle());
    if (rc != 0) {
        write_uv_error("uv_poll_init_socket", rc);
        return;
    }
    initialised_ = true;
    poll_->data = this;
    // After a failed start the poll still belongs to the loop, so initialised_ stays true and
    // cancel() closes it.
    rc = uv_poll_start(poll_.get(), watcher->events(), onPoll);
    if (rc != 0) {
        write_uv_error("uv_poll_start", rc);
    }
}

UvPollHandle::~UvPollHandle() {
    cancel();
}

bool UvPollHandle::rearm(int events) {
    if (!usable()) {
        return false;
    }
    const int rc = uv_poll_start(poll_.get(), events, onPoll);
    if (rc != 0) {
        write_uv_error("uv_poll_start", rc);
    }
    return true;
}

void UvPollHandle::cancel() {
    if (!poll_) {
        return;
    }
    if (!initialised_) {
        poll_.reset();
        return;
    }
    if (!*open_) {
        (void)poll_.release();
        return;
    }
    auto* handle = reinterpret_cast<uv_handle_t*>(poll_.get());
    // uv_poll_stop must not be called on a closing handle.
    if (uv_is_closing(handle) == 0) {
        uv_poll_stop(poll_.get());
    }
    close_loop_handle(reinterpret_cast<uv_handle_t*>(poll_.release()));
}

void UvPollHandle::onPoll(uv_poll_t* poll, int status, int events) {
    // onEvents may stop the watch and so delete this handle: read it first.
    zelto::SocketWatcher* watcher = static_cast<UvPollHandle*>(poll->data)->watcher_;
    try {
        // A negative status, such as UV_EBADF, reaches the watcher as the Error bit.
        watcher->onEvents(status < 0 ? zelto::SocketWatcher::Error : events);
    } catch (...) {
        write_current_exception("SocketWatcher::onEvents");
    }
}

}  // namespace zelto::pimpl
