#include "engine/runtime/event_loop/posted_task_queue.h"

#include <unistd.h>

#include "engine/runtime/event_loop/error_line.h"
#include "engine/runtime/event_loop/queued_task.h"
#include "engine/runtime/event_loop/queued_task_access.h"

namespace zelto::pimpl {

std::unique_ptr<TaskHandle> PostedTaskQueue::add(zelto::QueuedTask* task) {
    auto handle = std::make_unique<PostedTaskHandle>(shared_from_this(), task);
    handle->owner_ = QueuedTaskAccess::sharedOwner(*task);
    std::lock_guard lock(mutex_);
    if (closed_) {
        return nullptr;
    }
    handle->position_ = entries_.insert(entries_.end(), handle.get());
    handle->listed_ = true;
    return handle;
}

void PostedTaskQueue::drain() {
    const pid_t self = gettid();
    for (;;) {
        zelto::QueuedTask* task = nullptr;
        std::shared_ptr<zelto::QueuedTask> keep;
        {
            std::lock_guard lock(mutex_);
            if (entries_.empty()) {
                return;
            }
            PostedTaskHandle* handle = entries_.front();
            entries_.pop_front();
            handle->listed_ = false;
            if (handle->owner_) {
                keep = handle->owner_->lock();
                if (!keep) {
                    continue;  // being destroyed on another thread: it withdraws itself
                }
            }
            running_ = handle;
            drainThread_ = self;
            task = handle->task_;
        }
        // The task stays alive: whoever withdraws it from another thread waits in
        // withdraw() until this run has ended, and `keep` holds a shared owner.
        try {
            task->run();
        } catch (...) {
            // The entry is gone already and run() ended the posting.
            utils::event_loop::detail::write_current_exception("QueuedTask::run");
        }
        keep.reset();  // may destroy the task, here on the loop thread
        {
            std::lock_guard lock(mutex_);
            running_ = nullptr;
        }
        runEnded_.notify_all();
    }
}

void PostedTaskQueue::close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    for (PostedTaskHandle* handle : entries_) {
        handle->listed_ = false;
    }
    entries_.clear();
}

void PostedTaskQueue::withdraw(PostedTaskHandle* handle) {
    std::unique_lock lock(mutex_);
    if (handle->listed_) {
        entries_.erase(handle->position_);
        handle->listed_ = false;
        return;
    }
    if (running_ == handle && drainThread_ != gettid()) {
        runEnded_.wait(lock, [&] { return running_ != handle; });
    }
}

PostedTaskHandle::PostedTaskHandle(std::shared_ptr<PostedTaskQueue> queue, zelto::QueuedTask* task)
    : queue_(std::move(queue)), task_(task) {}

PostedTaskHandle::~PostedTaskHandle() {
    queue_->withdraw(this);
}

void PostedTaskHandle::cancel() {
    queue_->withdraw(this);
}

}  // namespace zelto::pimpl
