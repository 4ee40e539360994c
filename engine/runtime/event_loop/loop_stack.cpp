#include "engine/runtime/event_loop/loop_stack.h"

#include <cstdlib>

#include "engine/runtime/event_loop/error_line.h"

namespace utils::event_loop {

std::atomic<std::int32_t> type_key_counter{2};

std::int32_t draw_type_key() {
    return type_key_counter.fetch_add(1);
}

namespace {

// Owns one thread's stack; its thread-exit destructor removes the entries still
// present, last first, as pop_event_loop does.
struct ThreadLoopStack {
    LoopStack stack;

    ~ThreadLoopStack() {
        while (!stack.empty()) {
            pop_event_loop(stack);
        }
    }
};

}  // namespace

LoopStack& loop_stack() {
    thread_local ThreadLoopStack holder;
    return holder.stack;
}

void push_event_loop(LoopStack& stack, zelto::EventLoopDelegate* delegate) {
    stack.push_back(LoopStackEntry{delegate, {}});
}

void pop_event_loop(LoopStack& stack) {
    if (stack.empty()) {
        return;
    }
    // The objects die after their entry has left the stack, so a destructor
    // that looks up the current loop sees the loop below.
    LoopStackEntry entry = std::move(stack.back());
    stack.pop_back();
}

zelto::EventLoopDelegate* find_event_loop(const LoopStack& stack) {
    return stack.empty() ? nullptr : stack.back().delegate;
}

zelto::EventLoopDelegate* find_event_loop() {
    return find_event_loop(loop_stack());
}

zelto::EventLoopDelegate& current_event_loop() {
    zelto::EventLoopDelegate* delegate = find_event_loop();
    if (delegate == nullptr) {
        detail::write_error_line("No event loop in the current thread");
        std::abort();
    }
    return *delegate;
}

ScopedEventLoop::ScopedEventLoop(zelto::EventLoopDelegate& delegate) {
    push_event_loop(loop_stack(), &delegate);
}

ScopedEventLoop::~ScopedEventLoop() {
    pop_event_loop(loop_stack());
}

}  // namespace utils::event_loop
