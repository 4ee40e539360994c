// The posted-task list of a DefaultEventLoop. It is shared with the handles the
// loop gives out, so that a handle stays safe to cancel after its loop is gone.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/runtime/event_loop/task_handle.h"

namespace zelto {
class QueuedTask;
}

namespace zelto::pimpl {

class PostedTaskHandle;

// An entry moves
//   listed --drain takes it--> running --run() returns--> gone
//   listed --handle cancel / close()--> gone (the task never runs)
// Posting threads add entries; the loop thread drains; any thread cancels.
// Cancelling the running entry from another thread waits until its run has
// ended, so that a caller who cancelled may free the task at once; from the
// loop thread (inside the run) it returns at once. A task owned by a shared
// pointer is also kept alive by the drain for the length of its run.
class PostedTaskQueue : public std::enable_shared_from_this<PostedTaskQueue> {
public:
    // Any thread. Empty once the queue is closed.
    std::unique_ptr<TaskHandle> add(zelto::QueuedTask* task);
    // Loop thread: runs the listed tasks in posting order, including those
    // posted meanwhile, without holding the lock while a task runs.
    void drain();
    // The loop is going away: drops every entry; later adds schedule nothing.
    void close();

private:
    friend class PostedTaskHandle;
    void withdraw(PostedTaskHandle* handle);

    std::mutex mutex_;
    std::condition_variable runEnded_;
    std::list<PostedTaskHandle*> entries_;
    PostedTaskHandle* running_ = nullptr;  // entry whose task drain() is running
    pid_t drainThread_ = 0;
    bool closed_ = false;
};

class PostedTaskHandle final : public TaskHandle {
public:
    PostedTaskHandle(std::shared_ptr<PostedTaskQueue> queue, zelto::QueuedTask* task);
    ~PostedTaskHandle() override;
    void cancel() override;

private:
    friend class PostedTaskQueue;

    std::shared_ptr<PostedTaskQueue> queue_;
    zelto::QueuedTask* task_;
    // Set for a task owned by a shared pointer: drain() holds a share while it
    // runs the task, and skips a task whose last owner is already destroying it.
    std::optional<std::weak_ptr<zelto::QueuedTask>> owner_;
    std::list<PostedTaskHandle*>::iterator position_;
    bool listed_ = false;
};

}  // namespace zelto::pimpl
