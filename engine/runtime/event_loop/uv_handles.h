// The handles a DefaultEventLoop gives out for timers and socket watches. Each
// owns its libuv timer or poll, allocated on its own: cancelling closes it and
// libuv's close callback frees it. All of it runs on the loop thread.
#pragma once

#include <uv.h>

#include <atomic>
#include <memory>

#include "engine/runtime/event_loop/task_handle.h"

namespace zelto {
class SocketWatcher;
class Timer;
}  // namespace zelto

namespace zelto::pimpl {

// False once the loop's destructor has closed and freed every timer and poll of
// its loop: the handles left with their units must not touch libuv any more.
using LoopOpen = std::shared_ptr<const std::atomic<bool>>;

// Closes a timer or poll made by these handles and frees it once libuv is done
// with it; other kinds of handle are closed without a callback.
void close_loop_handle(uv_handle_t* handle);

class UvTimerHandle final : public TaskHandle {
public:
    // Arms the timer; failures are written to standard error and leave it unarmed.
    UvTimerHandle(uv_loop_t* loop, LoopOpen open, zelto::Timer* timer);
    ~UvTimerHandle() override;
    void cancel() override;

private:
    LoopOpen open_;
    std::unique_ptr<uv_timer_t> timer_;  // handed to libuv's close once cancelled
    bool initialised_ = false;
};

class UvPollHandle final : public TaskHandle {
public:
    // Starts the poll for the watcher's events; failures are written to standard
    // error and leave it unstarted.
    UvPollHandle(uv_loop_t* loop, LoopOpen open, zelto::SocketWatcher* watcher);
    ~UvPollHandle() override;
    void cancel() override;
    // Watches for other bits with the same poll: libuv's uv_poll_start only,
    // not a poll made and closed again (epoll registrations, a non-blocking
    // flag set once more). False when the poll cannot be used any more
    // (cancelled, never initialised, its loop gone): then make a new one.
    bool rearm(int events);
    bool usable() const { return poll_ && initialised_ && *open_; }

private:
    static void onPoll(uv_poll_t* poll, int status, int events);

    LoopOpen open_;
    std::unique_ptr<uv_poll_t> poll_;
    zelto::SocketWatcher* watcher_;
    bool initialised_ = false;
};

}  // namespace zelto::pimpl
