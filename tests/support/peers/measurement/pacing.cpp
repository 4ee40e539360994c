// Rate pacing of the measurement peer's download bodies.
#include "support/peers/measurement/pacing.h"

#include <algorithm>

namespace zelto_test::peers::measurement {

std::chrono::nanoseconds pacing_delay(std::uint64_t rate, std::uint64_t sent, std::uint64_t next,
                                      std::chrono::nanoseconds elapsed) {
    // 128 bits: a terabyte at a byte per second still has its due time.
    const unsigned __int128 due_ns =
        (static_cast<unsigned __int128>(sent) + next) * 1'000'000'000u / rate;
    const auto now_ns = static_cast<unsigned __int128>(std::max<std::int64_t>(elapsed.count(), 0));
    if (due_ns <= now_ns) {
        return std::chrono::nanoseconds(0);
    }
    const unsigned __int128 wait = due_ns - now_ns;
    constexpr auto kLongest = static_cast<unsigned __int128>(INT64_MAX);
    return std::chrono::nanoseconds(static_cast<std::int64_t>(std::min(wait, kLongest)));
}

std::size_t pacing_slice(std::uint64_t rate, std::size_t largest) {
    if (rate == 0) {
        return largest;
    }
    return static_cast<std::size_t>(
        std::clamp<std::uint64_t>(rate / 50, 1, static_cast<std::uint64_t>(largest)));
}

}  // namespace zelto_test::peers::measurement
