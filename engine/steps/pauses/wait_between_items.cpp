// The countdown between two items of a test.
#include "engine/steps/pauses/wait_between_items.h"

#include <algorithm>
#include <chrono>

#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/async_timer.h"

namespace test_manager::common {

using utils::event_loop::ResumeReason;

// The result is the larger of `idle` and `minimum - elapsed`. With minimum 10000 and idle 2000, an
// item that took 3000 gives 7000; one that took 9000 gives 2000, because 9000 + 2000 already
// reaches the minimum.
std::uint32_t wait_before_next_item(std::uint64_t elapsed, std::uint32_t minimum,
                                    std::uint32_t idle) {
    // elapsed < minimum - idle, written so that neither side can wrap.
    if (elapsed < minimum && elapsed + idle < minimum) {
        // Here elapsed is below minimum, so the difference lies between 1 and minimum and fits in
        // 32 bits.
        return static_cast<std::uint32_t>(minimum - elapsed);
    }
    return idle;
}

// `remaining` and `events` are references used again after each suspension, so what they refer to
// must outlive the task.
utils::async::Task<ResumeReason> wait_between_items(std::uint64_t elapsed, std::uint32_t minimum,
                                                    std::uint32_t idle, std::uint32_t& remaining,
                                                    event::EventId progress, std::uint64_t period,
                                                    event::EventManager& events,
                                                    utils::event_loop::AsyncContext* parent) {
    using std::chrono::milliseconds;
    const std::uint32_t wait = wait_before_next_item(elapsed, minimum, idle);
    // The end is fixed once and `left` is measured against it after each tick, so timers that fire
    // late do not add up to a longer wait.
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(wait);
    remaining = wait;
    events.emit(progress);

    std::uint64_t left = wait;
    // The comparison is strict: a wait equal to one period skips the loop. A wait of 2500 with a
    // period of 1000 reports 2500, then about 1500 and 500, and the last 500 pass silently.
    while (left > period) {
        utils::event_loop::AsyncTimer tick(milliseconds(period), parent);
        const ResumeReason reason = co_await tick;
        if (reason != ResumeReason::Ok) {
            co_return reason;
        }
        const auto now = std::chrono::steady_clock::now();
        // A tick that ends past the deadline must give 0; the negative difference would otherwise
        // turn into a huge unsigned number and keep the loop going.
        left = now >= deadline
                   ? 0
                   : static_cast<std::uint64_t>(
                         std::chrono::duration_cast<milliseconds>(deadline - now).count());
        remaining = static_cast<std::uint32_t>(left);
        events.emit(progress);
    }
    utils::event_loop::AsyncTimer last(milliseconds(left), parent);
    co_return co_await last;
}

}  // namespace test_manager::common
