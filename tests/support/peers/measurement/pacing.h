// Internal to the measurement peer: the arithmetic of a rate-limited body.
// A body limited to `rate` bytes per second is sent in slices; before each
// slice the sender waits until the bytes sent so far plus the slice fit into
// what the rate allows since the body began. Pure functions.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace zelto_test::peers::measurement {

// How long to wait, `elapsed` after the body began with `sent` bytes out,
// before `next` further bytes may go at `rate` bytes per second (rate > 0).
// Zero when they may go now.
std::chrono::nanoseconds pacing_delay(std::uint64_t rate, std::uint64_t sent, std::uint64_t next,
                                      std::chrono::nanoseconds elapsed);

// Size of one slice at `rate`: about 20 ms worth, at least one byte, at most
// `largest`. 0 (no limit) gives `largest`.
std::size_t pacing_slice(std::uint64_t rate, std::size_t largest);

}  // namespace zelto_test::peers::measurement
