// zelto::QueuedTask: a piece of work handed from any thread to an event loop's
// thread, and zelto::QueuedTaskAutoComplete, a move-only owner that waits for it.
//
// Copies of a QueuedTask share one posting state: posting, cancelling or waiting
// through either acts on the same posting. The posting state moves
//   idle --post()--> pending --run() ends / cancel() / re-post--> idle
// and a run ends only the posting it started under, so a task posted from
// another thread runs at most once per posting and every waiter wakes, also
// when the loop starts the run before post() has returned.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "engine/api/export.h"

namespace zelto {

class EventLoopDelegate;

namespace pimpl {
class QueuedTask;
struct QueuedTaskAccess;
}  // namespace pimpl

class ZELTO_EXPORT QueuedTask {
public:
    QueuedTask();
    QueuedTask(const QueuedTask& other);
    // Shares other's posting state; a posting made through this object on its
    // previous state is withdrawn first. The kind (runImpl) stays this object's.
    QueuedTask& operator=(const QueuedTask& other);
    // Withdraws a posting made through this object, and any pending posting
    // when this is the last share of the state.
    virtual ~QueuedTask();

    // Schedules one run on the delegate, withdrawing a posting still pending.
    // Callable from any thread.
    void post(EventLoopDelegate& delegate);
    // The same on the calling thread's current loop; does nothing without one.
    void post();

    // A task that calls fn, not posted; made as by makeShared.
    static std::shared_ptr<QueuedTask> init(std::function<void()> fn);
    // A task of kind T owned by a shared pointer. While the engine's own loop
    // runs it, the loop holds a share, so the last outside owner may drop it on
    // any thread at any time. A task owned otherwise must be cancelled before it
    // is destroyed off the loop thread.
    template <typename T, typename... Args>
    static std::shared_ptr<T> makeShared(Args&&... args) {
        auto task = std::make_shared<T>(std::forward<Args>(args)...);
        registerOwner(task);
        return task;
    }
    static std::shared_ptr<QueuedTask> post(EventLoopDelegate& delegate, std::function<void()> fn);
    static std::shared_ptr<QueuedTask> post(std::function<void()> fn);

    // Delegate's entry on the loop thread. Skips runImpl when nothing is pending
    // (the posting was withdrawn). runImpl may destroy this object. The posting
    // ends even when runImpl throws; the exception then propagates.
    void run();
    // Withdraws a pending posting and wakes the waiters. On the engine's own loop,
    // a cancel from another thread returns only once a run already in progress
    // has ended, so the task may be destroyed right after it.
    void cancel();
    bool isPending() const;

    // Blocks until nothing is pending. Never call it for a task that the calling
    // thread's own loop would run.
    void waitForCompletion();
    // True when nothing is pending, false when the time-out passed first.
    bool waitForCompletion(std::chrono::milliseconds timeout);

protected:
    virtual void runImpl();

private:
    friend struct pimpl::QueuedTaskAccess;
    static void registerOwner(const std::shared_ptr<QueuedTask>& task);

    std::shared_ptr<pimpl::QueuedTask> d_;
};

// Runs a function on a loop and blocks, when destroyed or assigned over, until
// it has run or its posting was cancelled.
class ZELTO_EXPORT QueuedTaskAutoComplete {
public:
    QueuedTaskAutoComplete() = default;
    QueuedTaskAutoComplete(QueuedTaskAutoComplete&& other) noexcept;
    // Waits for the current task, then takes other's.
    QueuedTaskAutoComplete& operator=(QueuedTaskAutoComplete&& other);
    ~QueuedTaskAutoComplete();

    void cancel();

    static QueuedTaskAutoComplete post(EventLoopDelegate& delegate, std::function<void()> fn);
    // On a thread without a loop nothing is posted and nothing is waited for.
    static QueuedTaskAutoComplete post(std::function<void()> fn);

private:
    explicit QueuedTaskAutoComplete(std::shared_ptr<QueuedTask> task);
    void waitForCompletion();

    std::shared_ptr<QueuedTask> task_;
};

}  // namespace zelto
