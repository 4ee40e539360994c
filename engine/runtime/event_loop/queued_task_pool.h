// utils::event_loop::QueuedTaskPool: hands payloads from any thread to one event
// loop as posted tasks, and withdraws those not yet started when it is
// destroyed. current_task_pool() is the current loop's shared pool.
//
// A pool entry lives from post() until its runner starts on the loop thread
// (the runner takes it out under the pool's mutex) or the pool is destroyed.
// Lock order: the pool's mutex, then a task's posting state, then the
// delegate's own lock. Payloads run without the pool's mutex, so they may post
// again through the same pool. A runner that starts after the pool is gone
// finds the pool closed and does nothing. A payload must not wait for the
// thread that is destroying its pool.
#pragma once

#include <functional>
#include <memory>

#include "engine/runtime/event_loop/loop_stack.h"

namespace zelto {
class EventLoopDelegate;
}

namespace utils::event_loop {

namespace detail {
struct TaskPoolState;
}

class QueuedTaskPool {
public:
    explicit QueuedTaskPool(zelto::EventLoopDelegate* delegate);
    QueuedTaskPool(const QueuedTaskPool&) = delete;
    QueuedTaskPool& operator=(const QueuedTaskPool&) = delete;
    // Withdraws every payload not yet started. Off the loop thread it also waits
    // for a payload already running there, so that none runs once it returns.
    ~QueuedTaskPool();

    // Posts the payload to the pool's delegate; callable from any thread.
    void post(std::move_only_function<void()> payload);

    zelto::EventLoopDelegate* delegate() const;

private:
    std::shared_ptr<detail::TaskPoolState> state_;
};

// Key of LoopTaskPool among the per-loop objects. Drawn on the first call, so
// always before its first use; the load-time set-up calls it while the library
// loads.
std::int32_t loop_task_pool_type_key();

// Per-loop object holding the loop's shared pool.
struct LoopTaskPool : LoopObject {
    std::shared_ptr<QueuedTaskPool> pool;
};

// The current loop's shared pool, created on first use bound to
// current_event_loop(); null on a thread without a loop.
std::shared_ptr<QueuedTaskPool> current_task_pool();

}  // namespace utils::event_loop
