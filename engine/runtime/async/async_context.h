// utils::event_loop::AsyncContext: the base of everything under which a
// coroutine can wait (the engine process, test runners and steps, requests,
// and every awaiter, latch and timer). Contexts form a tree through their
// parent pointers, but a context sits in its parent's child list only while a
// wait is pending at or below it:
//
//   unlinked --attach_to_parents() (a coroutine suspends below it)--> linked
//   linked --its own cancel, an ancestor's cancel, or its last pending child
//            leaving--> unlinked
//
// So cancelling a context with a ResumeReason reaches exactly the waits
// pending below it at that moment, and resumes each with that reason. A wait
// that starts under a context that reports an interrupt reason completes at
// once with it (see AsyncAwaiter).
//
// Everything here belongs to one loop thread and takes no locks. Other threads
// reach a context only through latches or tasks posted to its loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <stop_token>

#include "engine/runtime/async/resume_reason.h"

namespace utils::event_loop {

class AsyncContext {
public:
    explicit AsyncContext(AsyncContext* parent = nullptr) noexcept
        : parent_(parent), attached_parent_(parent) {}
    AsyncContext(const AsyncContext&) = delete;
    AsyncContext& operator=(const AsyncContext&) = delete;
    // Leaves the tree: unlinks itself (as a cancel would, without cancelling
    // anything) and forgets its children, so a context destroyed while linked
    // leaves no dangling entry behind. Never resumes a waiter.
    virtual ~AsyncContext();

    // Key of the loop's default context among the loop's per-loop objects; the
    // same for every context class.
    virtual std::int32_t type_key() const;
    // Default: the parent's answer; none for a root.
    virtual std::optional<ResumeReason> interrupt_reason() const;
    // Default: unlink from the parent (and every ancestor left without pending
    // children), then cancel the children, in the order they were linked, each
    // with its whole subtree before the next. Waits that the resumed coroutines
    // start meanwhile are not reached by this cancel.
    virtual void cancel(ResumeReason reason);

    // Links this context and every ancestor not yet linked into their parents'
    // child lists. Called by every awaiter when a coroutine suspends on it.
    void attach_to_parents();

    AsyncContext* parent() const { return parent_; }
    bool linked() const { return linked_; }
    std::size_t child_count() const { return children_.size(); }

    // The calling thread's current loop's default context, made on first use
    // and living as long as the loop's entry on the stack; null without a loop.
    static AsyncContext* current();

protected:
    // Removes this context from its attached parent's children; ancestors left
    // without children are removed from theirs in turn, up to the first one
    // that still has children, is not linked or has no attached parent.
    void unlink() noexcept;

private:
    using Children = std::list<AsyncContext*>;

    AsyncContext* parent_;
    AsyncContext* attached_parent_;
    Children children_;
    Children::iterator own_entry_{};
    bool linked_ = false;
};

// Key of the loops' default contexts among their per-loop objects. Drawn on the
// first call, so always before its first use; the load-time set-up calls it
// while the library loads.
std::int32_t async_context_type_key();

// A context that stays interrupted once cancelled: every later wait below it
// completes at once with the stored reason (the engine process is one).
class AsyncScope : public AsyncContext {
public:
    using AsyncContext::AsyncContext;

    // The stored reason once cancelled; before that, the parent's answer.
    std::optional<ResumeReason> interrupt_reason() const override;
    // Stores the reason (overwriting an earlier one), then the default cancel.
    void cancel(ResumeReason reason) override;

private:
    std::optional<ResumeReason> reason_;
};

// The context of a job run on a worker thread: a cancel only requests a stop
// on the job's stop source (it neither unlinks nor cancels children), and the
// job polls or waits on the token. Only the parent of the job's own waits.
class StoppableContext : public AsyncContext {
public:
    using AsyncContext::AsyncContext;

    void cancel(ResumeReason reason) override;

    std::stop_token stop_token() const { return stop_.get_token(); }
    std::stop_source& stop_source() { return stop_; }

private:
    std::stop_source stop_;
};

}  // namespace utils::event_loop
