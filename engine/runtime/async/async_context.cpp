#include "engine/runtime/async/async_context.h"

#include <memory>

#include "engine/runtime/event_loop/loop_stack.h"

namespace utils::event_loop {

namespace {

// The loop's default context, kept among the loop's per-loop objects.
struct LoopRootContext : LoopObject {
    AsyncContext context;
};

}  // namespace

std::int32_t async_context_type_key() {
    static const std::int32_t key = draw_type_key();
    return key;
}

AsyncContext::~AsyncContext() {
    unlink();
    for (AsyncContext* child : children_) {
        child->linked_ = false;
        child->attached_parent_ = nullptr;
    }
}

std::int32_t AsyncContext::type_key() const {
    return async_context_type_key();
}

std::optional<ResumeReason> AsyncContext::interrupt_reason() const {
    return parent_ ? parent_->interrupt_reason() : std::nullopt;
}

void AsyncContext::cancel(ResumeReason reason) {
    unlink();

    // The children move to a temporary context first: each child sees its
    // attached parent change before it is cancelled, and waits linked under
    // this context by the coroutines resumed below stay out of this cancel.
    // Nothing of `this` is touched after the move: a resumed coroutine may
    // destroy this context.
    AsyncContext pending;
    pending.children_.splice(pending.children_.end(), children_);
    for (AsyncContext* child : pending.children_) {
        child->attached_parent_ = &pending;
    }
    while (!pending.children_.empty()) {
        AsyncContext* child = pending.children_.front();
        child->cancel(reason);
        // A cancel override that does not unlink (a worker job's context) must
        // not stall the loop.
        if (!pending.children_.empty() && pending.children_.front() == child &&
            child->attached_parent_ == &pending) {
            child->unlink();
        }
    }
}

void AsyncContext::attach_to_parents() {
    for (AsyncContext* context = this; context->parent_ != nullptr; context = context->parent_) {
        // A context that is already linked stays where it is: during a cancel
        // it sits in the cancel's temporary list, which owns its list entry.
        if (!context->linked_) {
            AsyncContext* parent = context->parent_;
            parent->children_.push_back(context);
            context->own_entry_ = std::prev(parent->children_.end());
            context->attached_parent_ = parent;
            context->linked_ = true;
        }
    }
}

void AsyncContext::unlink() noexcept {
    AsyncContext* context = this;
    while (context->linked_ && context->attached_parent_ != nullptr) {
        AsyncContext* up = context->attached_parent_;
        up->children_.erase(context->own_entry_);
        context->linked_ = false;
        if (!up->children_.empty()) {
            return;
        }
        context = up;
    }
}

AsyncContext* AsyncContext::current() {
    LoopRootContext* root = per_loop_object<LoopRootContext>(
        async_context_type_key(), [] { return std::make_unique<LoopRootContext>(); });
    return root ? &root->context : nullptr;
}

std::optional<ResumeReason> AsyncScope::interrupt_reason() const {
    return reason_ ? reason_ : AsyncContext::interrupt_reason();
}

void AsyncScope::cancel(ResumeReason reason) {
    reason_ = reason;
    AsyncContext::cancel(reason);
}

void StoppableContext::cancel(ResumeReason) {
    stop_.request_stop();
}

}  // namespace utils::event_loop
