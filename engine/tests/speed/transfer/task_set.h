// The tasks of one transfer phase, and how the phase stops and awaits them.
//
// Per task: a TaskHolder (configuration, executor slot, counters) and a
// thread listener, both owned by the engine loop's TaskSet, and a worker
// thread that builds the executor in the holder's slot, runs it and destroys
// it (run_executor). A task moves
//   created --its thread emplaces the executor--> running
//   running --main task ends, executor destroyed--> finished (done latch)
//   finished --awaitAllTasks joins the thread--> joined
// interruptAllTasks asks every slot to stop: a running task is terminated at
// once, a task whose executor does not exist yet is terminated right after
// its construction, so no join can hang on a task that started late.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/runtime/async/task.h"
#include "engine/runtime/threads/executor_slot.h"
#include "engine/runtime/threads/worker_thread.h"
#include "engine/tests/speed/transfer/transfer_stats.h"

namespace test_manager::common {

template <typename Config, typename Executor>
struct TaskHolder {
    explicit TaskHolder(Config task_config) : config(std::move(task_config)) {}

    Config config;
    utils::event_loop::ExecutorSlot<Executor> slot;
    TransferStats stats;
};

template <typename Holder, typename Listener>
struct TaskSet {
    using Worker = utils::event_loop::WorkerThread<void>;
    using TasksByServer = std::map<std::uint32_t, std::vector<std::unique_ptr<Holder>>>;

    TaskSet() = default;
    TaskSet(TaskSet&&) noexcept = default;
    TaskSet& operator=(TaskSet&&) noexcept = default;
    // A set left without awaitAllTasks (an exception on the way) still stops
    // and joins its threads before the holders they use go away.
    ~TaskSet() {
        for (auto& [server, holders] : tasks) {
            for (auto& holder : holders) {
                holder->slot.request_stop();
            }
        }
        workers.clear();
    }

    std::size_t size() const { return workers.size(); }

    std::vector<std::unique_ptr<Worker>> workers;
    std::vector<std::unique_ptr<Listener>> listeners;
    TasksByServer tasks;
};

// Starts the thread of one task on the engine loop `owner`: it runs the
// executor built from the holder's configuration and counters and `listener`.
template <typename Holder, typename Listener>
std::unique_ptr<utils::event_loop::WorkerThread<void>> start_task_thread(
    zelto::EventLoopDelegate& owner, Holder& holder, Listener& listener) {
    // Root worker: an interrupted step must not end the join's wait early.
    return utils::event_loop::WorkerThread<void>::start(
        owner,
        [&holder, &listener] {
            static_cast<void>(utils::event_loop::run_executor(holder.slot, holder.config,
                                                              holder.stats, listener));
        },
        nullptr);
}

// Adds one task to the set and starts its thread. The holder and the
// listener enter the set first, so the thread never sees them go away; when
// the thread cannot start they leave again and std::system_error passes on.
template <typename Holder, typename Listener>
void add_task(TaskSet<Holder, Listener>& set, zelto::EventLoopDelegate& owner,
              std::uint32_t server_id, std::unique_ptr<Holder> holder,
              std::unique_ptr<Listener> listener) {
    set.workers.reserve(set.workers.size() + 1);
    set.listeners.reserve(set.listeners.size() + 1);
    Holder& task = *holder;
    Listener& delegate = *listener;
    auto& group = set.tasks[server_id];
    group.push_back(std::move(holder));
    set.listeners.push_back(std::move(listener));
    try {
        set.workers.push_back(start_task_thread(owner, task, delegate));
    } catch (...) {
        set.listeners.pop_back();
        group.pop_back();
        if (group.empty()) {
            set.tasks.erase(server_id);
        }
        throw;
    }
}

// Engine loop: stops every task, by server id, holders in creation order.
template <typename Holder, typename Listener>
void interruptAllTasks(TaskSet<Holder, Listener>& set) {
    for (auto& [server, holders] : set.tasks) {
        for (auto& holder : holders) {
            holder->slot.request_stop();
        }
    }
}

// Engine loop: joins the workers one after the other.
template <typename Holder, typename Listener>
utils::async::Task<void> awaitAllTasks(TaskSet<Holder, Listener>& set) {
    for (auto& worker : set.workers) {
        static_cast<void>(co_await utils::event_loop::joinWorkerThread(worker));
    }
}

}  // namespace test_manager::common
