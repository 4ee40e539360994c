// Timed waits on the current loop: utils::event_loop::AsyncTimer waits a given
// time once per await, AsyncRepeatTimer keeps a series of waits on a fixed
// schedule (the sampling loops of the tests).
//
// Awaiting either yields Ok when the time ran out, or the reason of the cancel
// that ended the wait (its own cancel or an ancestor's). A timer holds a
// zelto::Timer only while a wait is pending; cancelling or destroying the
// awaiter stops it, so it never fires afterwards. Loop-thread only; on a
// thread without a loop the wait ends only by a cancel.
#pragma once

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <memory>

#include "engine/runtime/async/async_awaiter.h"

namespace zelto {
class Timer;
}

namespace utils::event_loop {

class AsyncTimer : public AsyncAwaiter<void> {
public:
    explicit AsyncTimer(std::chrono::milliseconds interval, AsyncContext* parent = nullptr);
    ~AsyncTimer() override;

    // Stops the pending timer first, then ends the wait with the reason.
    void cancel(ResumeReason reason) override;

    std::chrono::milliseconds interval() const { return interval_; }
    bool armed() const { return timer_ != nullptr; }

protected:
    // Arms a single-shot timer of the interval as the coroutine suspends.
    void prepare_wait() override;
    void arm(std::chrono::milliseconds delay);

private:
    std::chrono::milliseconds interval_;
    std::shared_ptr<zelto::Timer> timer_;
};

// Waits that stay on the schedule start + interval x n, n counting the waits
// started. A wait that begins behind schedule is shortened by its lag, but by
// at most half an interval; one that begins ahead of it is lengthened by the
// whole advance. The schedule starts with the first wait and is never reset.
// A wait that completes at once (an interrupted parent) arms nothing and does
// not count.
class AsyncRepeatTimer : public AsyncTimer {
public:
    explicit AsyncRepeatTimer(std::chrono::milliseconds interval, AsyncContext* parent = nullptr);

    std::int64_t ticks() const { return ticks_; }

protected:
    void prepare_wait() override;

private:
    std::int64_t ticks_ = 0;
    std::chrono::steady_clock::time_point start_;
};

// The delay of the wait numbered `ticks` (0 for the first) that begins
// `elapsed` after the schedule's start.
std::chrono::milliseconds repeat_timer_delay(std::chrono::milliseconds interval, std::int64_t ticks,
                                             std::chrono::milliseconds elapsed);

}  // namespace utils::event_loop
