// utils::event_loop::WorkerThread<Completion>: an engine-owned thread that runs
// blocking or parallel work and reports back to the loop that started it.
//
// A coroutine starts a worker from its own loop with WorkerThread::start and
// keeps the returned unique pointer. The thread runs its entry, then resolves
// the worker's completion latch, which posts the report to the owner loop. The
// owner collects the value and joins the thread by awaiting joinWorkerThread
// (or, for other completion types, by awaiting latch() and calling join()).
//
// States and who moves between them:
//   running   --worker thread: entry returns, latch resumed--> reported
//   reported  --owner loop: posted hand-off runs--> completed
//   completed --owner loop: joinWorkerThread takes the value, joins--> joined
//   joined    --owner: releases the pointer--> destroyed
// A cancel of the worker's context (or an interrupt reason above it) ends the
// join's wait early: the join then blocks the owner loop until the thread ends
// by itself, so owners stop the work before joining. The thread's report still
// arrives later and is released with the worker.
//
// The latch's armed flag is the only field both threads touch. The thread
// field is written and joined only by the owner loop. Completion values:
//   void                              ResumeReason::Ok (Error after an exception)
//   ResumeReason                      what the entry returns (Error after an exception)
//   std::expected<T, std::string>     what the entry returns (the exception's text after one)
// An exception never leaves a worker thread: it is logged on the
// "task executor" logger as "caught exception: {}" and the latch is still
// resolved with the failure value above.
#pragma once

#include <concepts>
#include <cstddef>
#include <exception>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/async_latch.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/async/task_executor_log.h"
#include "engine/runtime/event_loop/event_loop_delegate.h"

namespace utils::event_loop {

namespace detail {

template <typename T>
struct is_expected_with_text : std::false_type {};
template <typename T, typename E>
struct is_expected_with_text<std::expected<T, E>> : std::is_constructible<E, std::string> {};

// What the thread resolves the latch with after an exception left its entry.
template <typename Completion>
auto worker_failure_value(const std::exception_ptr& exception) {
    if constexpr (std::is_void_v<Completion> || std::is_same_v<Completion, ResumeReason>) {
        return ResumeReason::Error;
    } else {
        static_assert(is_expected_with_text<Completion>::value,
                      "a worker completes with nothing, a ResumeReason or an expected with a text");
        return Completion(std::unexpect, utils::async::exception_text(exception));
    }
}

}  // namespace detail

template <typename Completion = void>
class WorkerThread : public AsyncContext {
    struct Key {
        explicit Key() = default;
    };

public:
    using Latch = AsyncLatch<Completion>;

    // Starts a worker owned by the calling coroutine's loop `owner_loop`. The
    // entry (moved to the thread, destroyed there once the report is made)
    // returns the completion value, or nothing for Completion = void. The
    // worker is not linked under `parent` until its latch is first awaited.
    // Throws std::system_error (resource_unavailable_try_again) when the thread
    // cannot be started; nothing is left behind then.
    template <typename Entry>
    static std::unique_ptr<WorkerThread> start(zelto::EventLoopDelegate& owner_loop, Entry entry,
                                               AsyncContext* parent) {
        auto worker = std::make_unique<WorkerThread>(Key{}, owner_loop, parent);
        try {
            worker->thread_ = std::thread(
                [self = worker.get(), entry = std::move(entry)]() mutable { self->run(entry); });
        } catch (const std::system_error&) {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "worker thread start");
        }
        return worker;
    }

    WorkerThread(Key, zelto::EventLoopDelegate& owner_loop, AsyncContext* parent)
        : AsyncContext(parent), latch_(owner_loop, this) {}

    // Owners join first. A worker destroyed while its thread is still
    // joinable joins it here rather than ending the process.
    ~WorkerThread() override {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // The completion latch; await it on the owner loop only.
    Latch& latch() { return latch_; }

    bool joinable() const { return thread_.joinable(); }
    // Blocks until the thread has ended. Owner loop only, once.
    void join() { thread_.join(); }

private:
    template <typename Entry>
    void run(Entry& entry) {
        try {
            if constexpr (std::is_void_v<Completion>) {
                entry();
                latch_.resume(ResumeReason::Ok);
            } else {
                latch_.resume(entry());
            }
        } catch (...) {
            const std::exception_ptr exception = std::current_exception();
            report_failure(exception);
        }
    }

    void report_failure(const std::exception_ptr& exception) noexcept {
        try {
            utils::async::log_caught_exception(exception);
        } catch (...) {
            // A logger that fails must not keep the report from the owner.
        }
        try {
            latch_.resume(detail::worker_failure_value<Completion>(exception));
        } catch (...) {
            // Posting the report failed (out of memory): nothing is left to try.
        }
    }

    Latch latch_;
    std::thread thread_;
};

// Awaits the worker's report on the owner loop, then joins its thread. An
// empty pointer yields Ok at once. The value is the reported one, or the
// reason of a cancel or interrupt that ended the wait first (the join then
// waits for the thread to end by itself).
template <typename Completion>
requires(std::is_void_v<Completion> || std::is_same_v<Completion, ResumeReason>)
    utils::async::Task<ResumeReason> joinWorkerThread(
        std::unique_ptr<WorkerThread<Completion>>& worker) {
    if (!worker) {
        co_return ResumeReason::Ok;
    }
    const ResumeReason reason = co_await worker->latch();
    worker->join();
    co_return reason;
}

// Starts `count` workers in a row, the i-th on make_entry(i). When a thread
// cannot be started, the workers already running are stopped with
// stop_started(j) and joined (blocking the calling thread) before the
// std::system_error leaves, so no thread is left unjoined. Their reports,
// posted to the owner loop meanwhile, are withdrawn with them.
template <typename Completion, typename MakeEntry>
std::vector<std::unique_ptr<WorkerThread<Completion>>> start_workers(
    zelto::EventLoopDelegate& owner_loop, std::size_t count, MakeEntry make_entry,
    AsyncContext* parent, const std::function<void(std::size_t)>& stop_started) {
    std::vector<std::unique_ptr<WorkerThread<Completion>>> workers;
    workers.reserve(count);
    try {
        for (std::size_t i = 0; i < count; ++i) {
            workers.push_back(WorkerThread<Completion>::start(owner_loop, make_entry(i), parent));
        }
    } catch (...) {
        for (std::size_t j = 0; j < workers.size(); ++j) {
            stop_started(j);
        }
        for (auto& worker : workers) {
            worker->join();
        }
        throw;
    }
    return workers;
}

}  // namespace utils::event_loop
