// Reading the system clock in engine ticks.
#include "engine/core/results/system_ticks.h"

#include <chrono>

namespace core::results {

std::int64_t system_ticks_now() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace core::results
