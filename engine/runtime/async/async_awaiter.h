// utils::event_loop::AsyncAwaiter<T>: a context that one coroutine can suspend
// on until a value arrives (complete) or a reason ends the wait (cancel, also
// through any ancestor's cancel).
//
// Result slot: empty --complete(value)--> value --await_resume--> empty
//              empty --cancel(reason) or an interrupted parent--> reason
// After await_resume the awaiter is empty and can be awaited again.
//
// For T = void and T = ResumeReason the result is only a reason: await_resume
// yields the ResumeReason and complete(reason) is cancel(reason). For any
// other T, await_resume yields std::expected<T, ResumeReason>.
//
// Loop-thread only; see async_latch.h for results delivered from other threads.
#pragma once

#include <coroutine>
#include <expected>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/runtime/async/async_context.h"

namespace utils::event_loop {

// Holds the one coroutine suspended on the context. While nobody waits the
// handle is the no-op coroutine, so resuming it does nothing.
class AsyncAwaiterBase : public AsyncContext {
public:
    using AsyncContext::AsyncContext;

    // Takes the waiting coroutine out, runs the default cancel (unlinking this
    // awaiter and cancelling whatever waits below it), then resumes the
    // coroutine it took. Nothing of this object is touched after that: the
    // resumed coroutine may destroy it.
    void cancel(ResumeReason reason) override;

    bool has_waiter() const { return waiter_ != noop(); }

protected:
    // Runs when a coroutine is about to suspend on this awaiter, before it is
    // linked under its parents (a timer arms itself here).
    virtual void prepare_wait() {}

    void set_waiter(std::coroutine_handle<> waiter) { waiter_ = waiter; }
    std::coroutine_handle<> take_waiter() { return std::exchange(waiter_, noop()); }
    static std::coroutine_handle<> noop() { return std::noop_coroutine(); }
    static void resume_if_waiting(std::coroutine_handle<> waiter) {
        if (!waiter.done()) {
            waiter.resume();
        }
    }

private:
    std::coroutine_handle<> waiter_ = noop();
};

// What `co_await awaiter` works on: a pointer-sized stand-in forwarding to the
// awaiter. (g++ 12 copies an awaiter that a lambda coroutine captured by
// reference when it awaits it directly; awaiters cannot be copied.)
template <typename A>
class AwaiterRef {
public:
    explicit AwaiterRef(A& awaiter) noexcept : awaiter_(&awaiter) {}
    bool await_ready() { return awaiter_->await_ready(); }
    void await_suspend(std::coroutine_handle<> waiter) { awaiter_->await_suspend(waiter); }
    decltype(auto) await_resume() { return awaiter_->await_resume(); }

private:
    A* awaiter_;
};

// The awaiters whose result is only a reason (AsyncAwaiter<void> and
// AsyncAwaiter<ResumeReason>).
class ReasonAwaiter : public AsyncAwaiterBase {
public:
    using AsyncAwaiterBase::AsyncAwaiterBase;

    // True when a reason is stored, or when the parent reports an interrupt
    // reason (which is then stored).
    bool await_ready() {
        if (!reason_ && parent() != nullptr) {
            reason_ = parent()->interrupt_reason();
        }
        return reason_.has_value();
    }
    void await_suspend(std::coroutine_handle<> waiter) {
        prepare_wait();
        set_waiter(waiter);
        attach_to_parents();
    }
    // Returns the stored reason and clears it; std::bad_optional_access when
    // none is stored.
    ResumeReason await_resume() { return std::exchange(reason_, std::nullopt).value(); }

    void cancel(ResumeReason reason) override {
        reason_ = reason;
        AsyncAwaiterBase::cancel(reason);
    }
    void complete(ResumeReason reason = ResumeReason::Ok) { cancel(reason); }

    bool has_result() const { return reason_.has_value(); }

    AwaiterRef<ReasonAwaiter> operator co_await() & noexcept {
        return AwaiterRef<ReasonAwaiter>(*this);
    }

private:
    std::optional<ResumeReason> reason_;
};

// Awaiters of a value.
template <typename T>
class AsyncAwaiter : public AsyncAwaiterBase {
public:
    using AsyncAwaiterBase::AsyncAwaiterBase;

    bool await_ready() {
        if (slot_.index() == 0 && parent() != nullptr) {
            if (auto reason = parent()->interrupt_reason()) {
                slot_.template emplace<2>(*reason);
            }
        }
        return slot_.index() != 0;
    }
    void await_suspend(std::coroutine_handle<> waiter) {
        prepare_wait();
        set_waiter(waiter);
        attach_to_parents();
    }
    // The value (moved out) or the reason; empties the slot. An empty slot
    // throws std::bad_variant_access.
    std::expected<T, ResumeReason> await_resume() {
        auto slot = std::exchange(slot_, Slot{});
        if (slot.index() == 2) {
            return std::unexpected(std::get<2>(slot));
        }
        return std::expected<T, ResumeReason>(std::in_place, std::move(std::get<1>(slot)));
    }

    void cancel(ResumeReason reason) override {
        slot_.template emplace<2>(reason);
        AsyncAwaiterBase::cancel(reason);
    }

    // Stores the value, then resumes the waiter after every wait still pending
    // below this awaiter has been resumed with Ok.
    template <typename U>
    requires std::is_constructible_v<T, U&&>
    void complete(U&& value) {
        slot_.template emplace<1>(std::forward<U>(value));
        std::coroutine_handle<> waiter = take_waiter();
        AsyncContext::cancel(ResumeReason::Ok);
        resume_if_waiting(waiter);
    }

    bool has_result() const { return slot_.index() != 0; }

    AwaiterRef<AsyncAwaiter> operator co_await() & noexcept {
        return AwaiterRef<AsyncAwaiter>(*this);
    }

private:
    using Slot = std::variant<std::monostate, T, ResumeReason>;
    Slot slot_;
};

template <>
class AsyncAwaiter<void> : public ReasonAwaiter {
public:
    using ReasonAwaiter::ReasonAwaiter;
};

template <>
class AsyncAwaiter<ResumeReason> : public ReasonAwaiter {
public:
    using ReasonAwaiter::ReasonAwaiter;
};

}  // namespace utils::event_loop
