// test_manager::common::wait_between_items: the countdown between two items
// of the browse test (URLs) and of the stream test (resolutions).
#pragma once

#include <cstdint>

#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/events/event_definition.h"

namespace event {
class EventManager;
}
namespace utils::event_loop {
class AsyncContext;
}

namespace test_manager::common {

// The wait before the next item, in ms: so long that the next item starts at
// least `minimum` after the current one started and at least `idle` after it
// ended (`elapsed` is how long the current item took).
std::uint32_t wait_before_next_item(std::uint64_t elapsed, std::uint32_t minimum,
                                    std::uint32_t idle);

// Waits wait_before_next_item(elapsed, minimum, idle) under `parent`. Writes
// the full wait into `remaining` and emits `progress` before any time passes,
// then every `period` ms writes what is left and emits again; no update
// follows the last, shorter wait. Yields Ok when the whole wait elapsed,
// otherwise the reason that ended it (nothing is written or emitted then).
utils::async::Task<utils::event_loop::ResumeReason> wait_between_items(
    std::uint64_t elapsed, std::uint32_t minimum, std::uint32_t idle, std::uint32_t& remaining,
    event::EventId progress, std::uint64_t period, event::EventManager& events,
    utils::event_loop::AsyncContext* parent);

}  // namespace test_manager::common
