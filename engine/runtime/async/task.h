// utils::async::Task<T>: the engine's coroutine type.
//
// A coroutine returning Task<T> starts running the moment it is called and runs
// on the calling thread until its first suspension. When its body ends it
// resumes every coroutine awaiting it, in the order they began waiting, by
// direct calls on the thread that finishes it. A value or an exception that
// leaves the body is stored and delivered to each awaiter.
//
// Ownership of the frame: two owners, the Task handle and the running
// coroutine. Each exchanges the release flag with true when it lets go:
//   not released --first owner lets go--> released --second owner--> destroyed
// so the frame is freed exactly once, by whichever lets go last, also when the
// handle is dropped on another thread than the one finishing the coroutine.
// Releasing a Task never stops its coroutine: a detached coroutine runs on and
// frees itself at its end.
//
// Everything else (waiter list, result) belongs to one thread at a time; a
// coroutine that must continue on its own loop after work on another thread
// waits on a latch (async_latch.h), never directly on a task finished elsewhere.
#pragma once

#include <atomic>
#include <concepts>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>
#include <variant>
#include <vector>

namespace utils::async {

template <typename T = void>
class Task;

namespace detail {

class PromiseBase {
public:
    // Final step: the frame is done (later awaits do not suspend); resume the
    // waiters in order, then let the coroutine's share of the frame go.
    class FinalAwaiter {
    public:
        bool await_ready() const noexcept { return false; }
        template <typename Promise>
        void await_suspend(std::coroutine_handle<Promise> self) noexcept {
            // The list leaves the promise so that nothing resumed below can
            // observe or grow it; the frame outlives this loop because this
            // coroutine has not let go of it yet.
            PromiseBase& promise = self.promise();
            std::vector<std::coroutine_handle<>> waiters = std::move(promise.waiters_);
            promise.waiters_.clear();
            for (std::size_t i = 0; i < waiters.size(); ++i) {
                promise.more_waiters_ = i + 1 < waiters.size();
                waiters[i].resume();
            }
            promise.more_waiters_ = false;
            waiters.clear();
            if (promise.release()) {
                self.destroy();
            }
        }
        void await_resume() const noexcept {}
    };

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }

    void add_waiter(std::coroutine_handle<> waiter) { waiters_.push_back(waiter); }

    // True for the owner that lets go second: it must destroy the frame.
    bool release() noexcept { return released_.exchange(true, std::memory_order_seq_cst); }

    // True while the final step resumes a waiter that is not the last one: the
    // result must then be copied out rather than moved, so that every waiter
    // receives it.
    bool more_waiters() const noexcept { return more_waiters_; }

private:
    std::vector<std::coroutine_handle<>> waiters_;
    std::atomic<bool> released_{false};
    bool more_waiters_ = false;
};

template <typename T>
class Promise : public PromiseBase {
public:
    Task<T> get_return_object() noexcept;

    template <typename U>
    requires std::convertible_to<U&&, T>
    void return_value(U&& value) { result_.template emplace<1>(std::forward<U>(value)); }
    void unhandled_exception() noexcept { result_.template emplace<2>(std::current_exception()); }

    // Tag 1: the value, moved out unless further waiters of the final step
    // still have to read it. Tag 2: rethrows a copy of the exception. Tag 0
    // (the body has not produced anything): std::bad_variant_access.
    T take_result() {
        if (result_.index() == 2) {
            std::rethrow_exception(std::get<2>(result_));
        }
        if constexpr (std::copy_constructible<T>) {
            if (more_waiters()) {
                return std::get<1>(result_);
            }
        }
        return std::move(std::get<1>(result_));
    }

private:
    std::variant<std::monostate, T, std::exception_ptr> result_;
};

template <>
class Promise<void> : public PromiseBase {
public:
    Task<void> get_return_object() noexcept;

    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception_ = std::current_exception(); }

    void take_result() const {
        if (exception_) {
            std::rethrow_exception(exception_);
        }
    }

private:
    std::exception_ptr exception_;
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using value_type = T;

    // Awaiting a task: no suspension once it is done; otherwise the waiter is
    // appended to the task's waiter list and resumed by its final step.
    class Awaiter {
    public:
        explicit Awaiter(std::coroutine_handle<promise_type> frame) noexcept : frame_(frame) {}
        bool await_ready() const noexcept { return frame_.done(); }
        void await_suspend(std::coroutine_handle<> waiter) const {
            frame_.promise().add_waiter(waiter);
        }
        T await_resume() const { return frame_.promise().take_result(); }

    private:
        std::coroutine_handle<promise_type> frame_;
    };

    Task() noexcept = default;
    explicit Task(std::coroutine_handle<promise_type> frame) noexcept : frame_(frame) {}
    Task(Task&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            release();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { release(); }

    bool valid() const noexcept { return static_cast<bool>(frame_); }
    // True once the body has ended (value or exception stored).
    bool done() const noexcept { return frame_ && frame_.done(); }

    // Lets go of the frame without stopping the coroutine; the task is empty
    // afterwards.
    void release() noexcept {
        if (auto frame = std::exchange(frame_, {}); frame && frame.promise().release()) {
            frame.destroy();
        }
    }

    // Awaiting an empty task is not allowed.
    Awaiter operator co_await() const noexcept { return Awaiter(frame_); }

private:
    std::coroutine_handle<promise_type> frame_;
};

namespace detail {

template <typename T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

}  // namespace detail

}  // namespace utils::async
