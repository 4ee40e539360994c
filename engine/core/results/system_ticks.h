// Engine times: system time in 100-nanosecond ticks since 1970, the unit of a
// run's start time and of the result's dates before they become seconds.
#pragma once

#include <cstdint>

namespace core::results {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerMillisecond = 10'000;

// The current system time in ticks.
std::int64_t system_ticks_now();

}  // namespace core::results
