/*
 * Runs a timer through a handle made by the current loop's delegate, which calls timeout() on
 * expiry. The handle is the running state: start() replaces it, stop() empties it, and a periodic
 * timer keeps it across expiries. The delegate receives a plain pointer, so the destructor stops
 * the timer before its memory goes.
 */
#include "engine/runtime/event_loop/timer.h"

#include "engine/runtime/event_loop/error_line.h"
#include "engine/runtime/event_loop/event_loop_delegate.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/task_handle.h"

namespace zelto {

namespace pimpl {

// Moving or destroying the record deletes a handle it overwrites or still
// holds without cancelling it; Timer itself always stops first.
struct Timer {
    std::chrono::milliseconds interval{0};
    bool singleShot = false;
    std::unique_ptr<TaskHandle> handle;  // empty while stopped
};

}  // namespace pimpl

namespace {

class FunctionTimer final : public Timer {
public:
    FunctionTimer(std::chrono::milliseconds interval, std::function<void()> fn)
        : Timer(interval, true), fn_(std::move(fn)) {}

protected:
    // With an empty fn the call throws std::bad_function_call on expiry, not when the timer is
    // made.
    void timeoutImpl() override { fn_(); }

private:
    std::function<void()> fn_;
};

}  // namespace

Timer::Timer(std::chrono::milliseconds interval, bool singleShot)
    : d_(std::make_unique<pimpl::Timer>()) {
    d_->interval = interval;
    d_->singleShot = singleShot;
}

Timer::~Timer() {
    // An exception leaving a destructor would end the program, so it is caught here.
    try {
        stop();
    } catch (...) {
        utils::event_loop::detail::write_current_exception("Timer::stop");
    }
}

std::chrono::milliseconds Timer::interval() const {
    return d_->interval;
}

bool Timer::isSingleShot() const {
    return d_->singleShot;
}

bool Timer::isRunning() const {
    return d_->handle != nullptr;
}

void Timer::start(std::optional<std::chrono::milliseconds> interval) {
    if (interval) {
        d_->interval = *interval;
    }
    // Comes before the check for a loop, so a restart on a thread without one still ends the old
    // schedule.
    stop();
    EventLoopDelegate* loop = utils::event_loop::find_event_loop();
    if (loop == nullptr) {
        return;
    }
    d_->handle = loop->createTimer(this);
}

void Timer::stop() {
    if (!d_->handle) {
        return;
    }
    // Stopped from here on, also if cancel throws; the handle is deleted anyway.
    std::unique_ptr<TaskHandle> handle = std::move(d_->handle);
    handle->cancel();
}

void Timer::timeout() {
    if (d_->singleShot) {
        // Stopping after timeoutImpl instead would cancel a restart made inside it, and would
        // touch a timer it may have destroyed.
        stop();
    }
    timeoutImpl();
}

void Timer::timeoutImpl() {}

std::shared_ptr<Timer> Timer::singleShot(std::chrono::milliseconds interval,
                                         std::function<void()> fn) {
    auto timer = std::make_shared<FunctionTimer>(interval, std::move(fn));
    timer->start();
    return timer;
}

}  // namespace zelto
