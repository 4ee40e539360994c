#include "engine/runtime/async/async_timer.h"

#include <algorithm>

#include "engine/runtime/event_loop/timer.h"

namespace utils::event_loop {

AsyncTimer::AsyncTimer(std::chrono::milliseconds interval, AsyncContext* parent)
    : AsyncAwaiter<void>(parent), interval_(interval) {}

AsyncTimer::~AsyncTimer() = default;

void AsyncTimer::prepare_wait() {
    arm(interval_);
}

void AsyncTimer::arm(std::chrono::milliseconds delay) {
    // The expiry runs inside the timer's own timeout and, through cancel,
    // releases that very timer; it touches nothing of its own afterwards.
    timer_ = zelto::Timer::singleShot(delay, [this] { cancel(ResumeReason::Ok); });
}

void AsyncTimer::cancel(ResumeReason reason) {
    timer_.reset();
    AsyncAwaiter<void>::cancel(reason);
}

AsyncRepeatTimer::AsyncRepeatTimer(std::chrono::milliseconds interval, AsyncContext* parent)
    : AsyncTimer(interval, parent), start_(std::chrono::steady_clock::now()) {}

void AsyncRepeatTimer::prepare_wait() {
    const auto now = std::chrono::steady_clock::now();
    if (ticks_ == 0) {
        start_ = now;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_);
    arm(repeat_timer_delay(interval(), ticks_, elapsed));
    ++ticks_;
}

std::chrono::milliseconds repeat_timer_delay(std::chrono::milliseconds interval, std::int64_t ticks,
                                             std::chrono::milliseconds elapsed) {
    if (ticks == 0) {
        return interval;
    }
    // Signed: a wait that begins early has a negative lag.
    const std::chrono::milliseconds lag = elapsed - interval * ticks;
    return interval - std::min(interval / 2, lag);
}

}  // namespace utils::event_loop
