// The calling thread's stack of event loops. Engine code never receives a loop
// as an argument: the top entry is the thread's current loop. Each entry also
// owns that loop's per-loop objects (its root async context, its shared task
// pool, ...), created on first use and keyed by small process-wide integers.
//
// The stack is thread-local and never locked: only its own thread touches it.
// It is created on the thread's first access and destroyed at thread exit,
// removing the entries still present last first.
#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>

namespace zelto {
class EventLoopDelegate;
}

namespace utils::event_loop {

// Base of every per-loop object; deleted through its virtual destructor when its
// entry is popped or its thread exits.
class LoopObject {
public:
    virtual ~LoopObject() = default;
};

struct LoopStackEntry {
    zelto::EventLoopDelegate* delegate = nullptr;  // not owned
    std::map<std::int32_t, std::unique_ptr<LoopObject>> objects;
};

using LoopStack = std::deque<LoopStackEntry>;

// Source of the per-loop object keys; starts at 2. Each kind draws its key once,
// while the library loads, with draw_type_key().
extern std::atomic<std::int32_t> type_key_counter;
std::int32_t draw_type_key();

// The calling thread's stack, created empty on first access.
LoopStack& loop_stack();

void push_event_loop(LoopStack& stack, zelto::EventLoopDelegate* delegate);
// Removes the top entry and deletes its per-loop objects (after the entry has
// left the stack). Does nothing on an empty stack.
void pop_event_loop(LoopStack& stack);

// The top entry's delegate, or null on an empty stack. Units (timers, watchers,
// posted tasks) use this silent form and schedule nothing on null.
zelto::EventLoopDelegate* find_event_loop(const LoopStack& stack);
zelto::EventLoopDelegate* find_event_loop();

// The calling thread's current delegate. Without one (empty stack or a null top
// delegate) writes "No event loop in the current thread" to standard error and
// aborts the process: only for code that cannot work without a loop.
zelto::EventLoopDelegate& current_event_loop();

// Pushes a delegate on the calling thread's stack for the life of the object.
class ScopedEventLoop {
public:
    explicit ScopedEventLoop(zelto::EventLoopDelegate& delegate);
    ScopedEventLoop(const ScopedEventLoop&) = delete;
    ScopedEventLoop& operator=(const ScopedEventLoop&) = delete;
    ~ScopedEventLoop();
};

// Generic per-loop accessor: the object of kind `key` in the top entry, made
// with make() (returning std::unique_ptr<T>) and stored when absent. Null on an
// empty stack, where nothing is created.
template <std::derived_from<LoopObject> T, typename Make>
T* per_loop_object(std::int32_t key, Make&& make) {
    LoopStack& stack = loop_stack();
    if (stack.empty()) {
        return nullptr;
    }
    auto& objects = stack.back().objects;
    auto it = objects.find(key);
    if (it == objects.end()) {
        std::unique_ptr<T> created = std::forward<Make>(make)();
        // make() may itself have touched this entry's map: look again.
        it = objects.try_emplace(key, std::move(created)).first;
    }
    return static_cast<T*>(it->second.get());
}

}  // namespace utils::event_loop
