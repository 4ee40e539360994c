// test_manager::step::wait_until_next_test: paces a series between two runs.
//
// The next run may start once the configured idle time has passed since the
// wait began and the configured minimum time has passed since this run
// started. While it waits, the live test's timeBeforeNextTest and
// Info.nextTestType show what is left and what comes, refreshed every 500 ms
// with "time before next test update"; both are back at 0 when the wait ends.
#pragma once

#include <chrono>
#include <cstdint>

#include "engine/api/test_type.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"

namespace core {
struct EngineData;
}
namespace event {
class EventManager;
}
namespace utils::event_loop {
class AsyncContext;
}

namespace test_manager::step {

inline constexpr std::chrono::milliseconds kNextTestUpdatePeriod{500};

// The due time of the next run in engine ticks: the later of
// `start_ticks` + `min_between_starts_ms` and `now_ticks` + `idle_ms`.
std::int64_t next_test_due(std::int64_t start_ticks, std::uint32_t min_between_starts_ms,
                           std::int64_t now_ticks, std::uint32_t idle_ms);

// Waits under `parent` until the due time of the live test's configuration,
// with at least one 500 ms tick. Yields Ok at the due time, otherwise the
// reason that cut the wait short. Throws std::bad_optional_access without a
// live test.
utils::async::Task<utils::event_loop::ResumeReason> wait_until_next_test(
    core::EngineData& data, event::EventManager& events, std::int64_t run_start_ticks,
    zelto::TestType next_type, utils::event_loop::AsyncContext* parent);

}  // namespace test_manager::step
