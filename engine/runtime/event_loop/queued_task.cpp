#include "engine/runtime/event_loop/queued_task.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "engine/runtime/event_loop/event_loop_delegate.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/queued_task_access.h"
#include "engine/runtime/event_loop/task_handle.h"

namespace zelto {

namespace pimpl {

// Posting state shared by the copies of a task. Each posting gets an id:
//   idle     posting == 0
//   posting  posting == id, no handle yet: postTask is in flight, and the loop
//            may already be running the task
//   pending  posting == id, handle stored
// post() moves idle -> posting -> pending (or straight back to idle when the
// delegate scheduled nothing). A run takes the id at its start and, after
// runImpl, ends that posting only if it is still the current one; cancel()
// ends any posting. post() finding its id gone when postTask returns (the run
// or a cancel came first) cancels the handle it was given itself.
// Handles are cancelled outside the lock: a delegate's cancel may wait for a run
// in progress on the loop thread, and that run ends by taking this lock.
class QueuedTask {
public:
    QueuedTask() = default;
    QueuedTask(const QueuedTask&) = delete;
    QueuedTask& operator=(const QueuedTask&) = delete;
    ~QueuedTask() { cancel(); }

    // Ends any posting and withdraws it from its delegate.
    void cancel() {
        endIf([](const QueuedTask&) { return true; });
    }

    // Ends the posting if it was made through `task` (the delegate holds a
    // pointer to that very object).
    void withdrawFrom(const zelto::QueuedTask* task) {
        endIf([task](const QueuedTask& s) { return s.poster_ == task; });
    }

    // Ends posting `id` if it is still the current one.
    void end(std::uint64_t id) {
        endIf([id](const QueuedTask& s) { return s.posting_ == id; });
    }

    // idle/pending -> posting; returns the new id. The handle of a posting it
    // replaces is handed back for the caller to cancel.
    std::uint64_t begin(const zelto::QueuedTask* task, std::unique_ptr<TaskHandle>& replaced) {
        std::lock_guard lock(mutex_);
        replaced = std::move(handle_);
        posting_ = ++lastId_;
        poster_ = task;
        return posting_;
    }

    // posting -> pending with the delegate's handle, or -> idle when it returned
    // none. A handle that comes too late is cancelled here.
    void settle(std::uint64_t id, std::unique_ptr<TaskHandle> handle) {
        std::unique_ptr<TaskHandle> stale;
        bool ended = false;
        {
            std::lock_guard lock(mutex_);
            if (posting_ != id) {
                stale = std::move(handle);
            } else if (handle) {
                handle_ = std::move(handle);
            } else {
                posting_ = 0;
                poster_ = nullptr;
                ended = true;
            }
        }
        if (ended) {
            wake_.notify_all();
        }
        if (stale) {
            stale->cancel();
        }
    }

    // The id a run of `task` works for, or 0 when it must not run.
    std::uint64_t runnable(const zelto::QueuedTask* task) {
        std::lock_guard lock(mutex_);
        return poster_ == task ? posting_ : 0;
    }

    void setOwner(const std::shared_ptr<zelto::QueuedTask>& task) {
        std::lock_guard lock(mutex_);
        owner_ = task;
        ownerObject_ = task.get();
    }

    std::optional<std::weak_ptr<zelto::QueuedTask>> ownerOf(const zelto::QueuedTask* task) {
        std::lock_guard lock(mutex_);
        if (ownerObject_ != task) {
            return std::nullopt;
        }
        return owner_;
    }

    bool pending() {
        std::lock_guard lock(mutex_);
        return posting_ != 0;
    }

    void wait() {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return posting_ == 0; });
    }

    bool waitUntil(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        while (posting_ != 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            wake_.wait_until(lock, deadline);
        }
        return true;
    }

private:
    template <typename Pred>
    void endIf(Pred&& pred) {
        std::unique_ptr<TaskHandle> handle;
        {
            std::lock_guard lock(mutex_);
            if (posting_ == 0 || !pred(*this)) {
                return;
            }
            handle = std::move(handle_);
            posting_ = 0;
            poster_ = nullptr;
        }
        wake_.notify_all();
        if (handle) {
            handle->cancel();  // deleted on leaving, also when cancel throws
        }
    }

    std::condition_variable wake_;
    std::mutex mutex_;
    std::unique_ptr<TaskHandle> handle_;  // the delegate's handle of the posting
    std::uint64_t posting_ = 0;           // current posting's id, 0 when idle
    std::uint64_t lastId_ = 0;
    const zelto::QueuedTask* poster_ = nullptr;  // the object that posting runs
    // The shared owner of the object made by makeShared/init (copies share this
    // state but are not owned by it).
    std::weak_ptr<zelto::QueuedTask> owner_;
    const zelto::QueuedTask* ownerObject_ = nullptr;
};

std::optional<std::weak_ptr<zelto::QueuedTask>> QueuedTaskAccess::sharedOwner(
    const zelto::QueuedTask& task) {
    return task.d_->ownerOf(&task);
}

}  // namespace pimpl

namespace {

class FunctionTask final : public QueuedTask {
public:
    explicit FunctionTask(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
    void runImpl() override { fn_(); }

private:
    std::function<void()> fn_;
};

}  // namespace

QueuedTask::QueuedTask() : d_(std::make_shared<pimpl::QueuedTask>()) {}

QueuedTask::QueuedTask(const QueuedTask& other) : d_(other.d_) {}

QueuedTask& QueuedTask::operator=(const QueuedTask& other) {
    std::shared_ptr<pimpl::QueuedTask> shared = other.d_;
    if (shared != d_) {
        d_->withdrawFrom(this);
        d_ = std::move(shared);
    }
    return *this;
}

QueuedTask::~QueuedTask() {
    // The delegate's entry points at this object: it must not outlive it.
    d_->withdrawFrom(this);
}

void QueuedTask::post(EventLoopDelegate& delegate) {
    std::shared_ptr<pimpl::QueuedTask> state = d_;
    std::unique_ptr<TaskHandle> replaced;
    const std::uint64_t id = state->begin(this, replaced);
    try {
        if (replaced) {
            replaced->cancel();
            replaced.reset();
        }
        state->settle(id, delegate.postTask(this));
    } catch (...) {
        state->end(id);
        throw;
    }
}

void QueuedTask::post() {
    if (EventLoopDelegate* loop = utils::event_loop::find_event_loop()) {
        post(*loop);
    }
}

std::shared_ptr<QueuedTask> QueuedTask::init(std::function<void()> fn) {
    return makeShared<FunctionTask>(std::move(fn));
}

void QueuedTask::registerOwner(const std::shared_ptr<QueuedTask>& task) {
    task->d_->setOwner(task);
}

std::shared_ptr<QueuedTask> QueuedTask::post(EventLoopDelegate& delegate,
                                             std::function<void()> fn) {
    std::shared_ptr<QueuedTask> task = init(std::move(fn));
    task->post(delegate);
    return task;
}

std::shared_ptr<QueuedTask> QueuedTask::post(std::function<void()> fn) {
    std::shared_ptr<QueuedTask> task = init(std::move(fn));
    task->post();
    return task;
}

void QueuedTask::run() {
    // runImpl may destroy this object: from here on only `state` is touched.
    std::shared_ptr<pimpl::QueuedTask> state = d_;
    const std::uint64_t id = state->runnable(this);
    if (id == 0) {
        return;  // withdrawn before the run began
    }
    try {
        runImpl();
    } catch (...) {
        state->end(id);
        throw;
    }
    state->end(id);
}

void QueuedTask::cancel() {
    d_->cancel();
}

bool QueuedTask::isPending() const {
    return d_->pending();
}

void QueuedTask::waitForCompletion() {
    d_->wait();
}

bool QueuedTask::waitForCompletion(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    Clock::time_point deadline = now;
    if (timeout > std::chrono::milliseconds::zero()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - now);
        deadline = timeout >= left ? Clock::time_point::max() : now + timeout;
    }
    return d_->waitUntil(deadline);
}

void QueuedTask::runImpl() {}

QueuedTaskAutoComplete::QueuedTaskAutoComplete(std::shared_ptr<QueuedTask> task)
    : task_(std::move(task)) {}

QueuedTaskAutoComplete::QueuedTaskAutoComplete(QueuedTaskAutoComplete&& other) noexcept
    : task_(std::move(other.task_)) {}

QueuedTaskAutoComplete& QueuedTaskAutoComplete::operator=(QueuedTaskAutoComplete&& other) {
    if (this != &other) {
        waitForCompletion();
        task_ = std::move(other.task_);
    }
    return *this;
}

QueuedTaskAutoComplete::~QueuedTaskAutoComplete() {
    waitForCompletion();
}

void QueuedTaskAutoComplete::cancel() {
    if (task_) {
        task_->cancel();
    }
}

QueuedTaskAutoComplete QueuedTaskAutoComplete::post(EventLoopDelegate& delegate,
                                                    std::function<void()> fn) {
    return QueuedTaskAutoComplete(QueuedTask::post(delegate, std::move(fn)));
}

QueuedTaskAutoComplete QueuedTaskAutoComplete::post(std::function<void()> fn) {
    return QueuedTaskAutoComplete(QueuedTask::post(std::move(fn)));
}

void QueuedTaskAutoComplete::waitForCompletion() {
    std::shared_ptr<QueuedTask> task = std::move(task_);
    if (task) {
        task->waitForCompletion();
    }
}

}  // namespace zelto
