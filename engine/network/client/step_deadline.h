// network::http::StepDeadline: a time limit for one step of an exchange
// (resolution, connect, transfer). The step's waits run under the deadline's
// own context, so an expiry ends them with reason 2 (timed out) and reaches
// nothing else under the caller's context, while a cancel of the caller still
// reaches them through the parent chain. The context keeps its reason once
// expired, so a wait that starts afterwards ends at once as well.
//
// Loop-thread only. The timer lives and dies with the deadline; an expiry may
// resume the step's coroutine, and so destroy the deadline, from inside the
// timer's own callback.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/event_loop/timer.h"

namespace network::http {

class StepDeadline {
public:
    // No timer when `limit_ms` is negative, or 0 and `zero_is_unlimited`.
    StepDeadline(utils::event_loop::AsyncContext* parent, std::int64_t limit_ms,
                 bool zero_is_unlimited = false)
        : scope_(parent) {
        if (limit_ms < 0 || (limit_ms == 0 && zero_is_unlimited)) {
            return;
        }
        timer_ = zelto::Timer::singleShot(std::chrono::milliseconds(limit_ms), [this] {
            scope_.cancel(utils::event_loop::ResumeReason::Timeout);
        });
    }
    StepDeadline(const StepDeadline&) = delete;
    StepDeadline& operator=(const StepDeadline&) = delete;

    utils::event_loop::AsyncContext* context() { return &scope_; }

private:
    utils::event_loop::AsyncScope scope_;
    std::shared_ptr<zelto::Timer> timer_;
};

}  // namespace network::http
