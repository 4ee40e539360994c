#include "engine/runtime/event_loop/queued_task_pool.h"

#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "engine/runtime/event_loop/error_line.h"
#include "engine/runtime/event_loop/event_loop_delegate.h"
#include "engine/runtime/event_loop/queued_task.h"

namespace utils::event_loop {

namespace detail {

// Shared between the pool and its runners: a runner that starts after the pool
// is gone finds it closed (or expired) and does nothing.
struct TaskPoolState {
    explicit TaskPoolState(zelto::EventLoopDelegate* d) : delegate(d) {}

    std::mutex mutex;
    zelto::EventLoopDelegate* delegate;  // not owned
    // Posted and not yet started, newest first.
    std::list<std::shared_ptr<zelto::QueuedTask>> tasks;
    bool closed = false;
    // Payloads running now, all on the delegate's loop thread.
    int running = 0;
    std::thread::id payloadThread;
    std::condition_variable payloadsDone;
};

}  // namespace detail

namespace {

using detail::TaskPoolState;

struct PayloadDone {
    TaskPoolState& pool;
    ~PayloadDone() {
        {
            std::lock_guard lock(pool.mutex);
            --pool.running;
        }
        pool.payloadsDone.notify_all();
    }
};

class PoolRunner final : public zelto::QueuedTask {
public:
    PoolRunner(std::weak_ptr<TaskPoolState> pool,
               std::list<std::shared_ptr<zelto::QueuedTask>>::iterator entry,
               std::move_only_function<void()> payload)
        : pool_(std::move(pool)), entry_(entry), payload_(std::move(payload)) {}

protected:
    // An entry moves listed -> running (here, under the pool's mutex) -> done; a
    // closed pool lists nothing, so a runner that starts afterwards does nothing.
    void runImpl() override {
        std::shared_ptr<TaskPoolState> pool = pool_.lock();
        if (!pool) {
            return;
        }
        std::shared_ptr<zelto::QueuedTask> self;
        {
            std::lock_guard lock(pool->mutex);
            if (pool->closed) {
                return;
            }
            self = std::move(*entry_);
            pool->tasks.erase(entry_);
            ++pool->running;
            pool->payloadThread = std::this_thread::get_id();
        }
        PayloadDone done{*pool};
        std::move_only_function<void()> payload = std::move(payload_);
        payload();
        // The payload goes first, then `done` lets a waiting destructor return,
        // then `self`, usually the last owner of this runner: QueuedTask::run
        // touches nothing of it afterwards.
    }

private:
    std::weak_ptr<TaskPoolState> pool_;
    std::list<std::shared_ptr<zelto::QueuedTask>>::iterator entry_;
    std::move_only_function<void()> payload_;
};

}  // namespace

std::int32_t loop_task_pool_type_key() {
    static const std::int32_t key = draw_type_key();
    return key;
}

QueuedTaskPool::QueuedTaskPool(zelto::EventLoopDelegate* delegate)
    : state_(std::make_shared<TaskPoolState>(delegate)) {}

QueuedTaskPool::~QueuedTaskPool() {
    std::list<std::shared_ptr<zelto::QueuedTask>> withdrawn;
    {
        std::lock_guard lock(state_->mutex);
        state_->closed = true;
        withdrawn.swap(state_->tasks);
    }
    // Cancelled without the pool's mutex: a cancel may wait for a runner that
    // the loop thread has just started, and that runner takes the mutex.
    for (const std::shared_ptr<zelto::QueuedTask>& task : withdrawn) {
        try {
            task->cancel();
        } catch (...) {
            detail::write_current_exception("QueuedTask::cancel");
        }
    }
    // A payload already running on the loop thread finishes before the owner
    // goes on; inside a payload (on that thread) there is nothing to wait for.
    std::unique_lock lock(state_->mutex);
    state_->payloadsDone.wait(lock, [this] {
        return state_->running == 0 || state_->payloadThread == std::this_thread::get_id();
    });
}

void QueuedTaskPool::post(std::move_only_function<void()> payload) {
    // Held across the post: the runner begins by taking the same mutex, so it
    // always finds its entry filled in.
    std::lock_guard lock(state_->mutex);
    auto entry = state_->tasks.emplace(state_->tasks.begin());
    try {
        auto runner = zelto::QueuedTask::makeShared<PoolRunner>(state_, entry, std::move(payload));
        *entry = runner;
        runner->post(*state_->delegate);
    } catch (...) {
        state_->tasks.erase(entry);
        throw;
    }
}

zelto::EventLoopDelegate* QueuedTaskPool::delegate() const {
    return state_->delegate;
}

std::shared_ptr<QueuedTaskPool> current_task_pool() {
    auto* holder = per_loop_object<LoopTaskPool>(loop_task_pool_type_key(), [] {
        auto created = std::make_unique<LoopTaskPool>();
        created->pool = std::make_shared<QueuedTaskPool>(&current_event_loop());
        return created;
    });
    return holder != nullptr ? holder->pool : nullptr;
}

}  // namespace utils::event_loop
