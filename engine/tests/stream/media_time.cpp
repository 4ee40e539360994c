#include "engine/tests/stream/media_time.h"

#include <limits>

namespace utils {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
// FFmpeg's answer for a result out of range (AV_NOPTS_VALUE).
constexpr std::int64_t kOutOfRange = std::numeric_limits<std::int64_t>::min();

// a x b / c for a >= 0, b >= 0, c > 0, to the nearest with halves up.
std::int64_t scaleRounded(std::int64_t a, std::int64_t b, std::int64_t c) {
    const __int128 scaled = (static_cast<__int128>(a) * b + c / 2) / c;
    return scaled > std::numeric_limits<std::int64_t>::max() ? kOutOfRange
                                                             : static_cast<std::int64_t>(scaled);
}

}  // namespace

// FFmpeg's av_rescale_q, computed here so that the engine calls no FFmpeg
// function on its own (media_library.h).
std::int64_t to_microseconds(std::int64_t timestamp, AVRational timeBase) {
    const std::int64_t b = static_cast<std::int64_t>(timeBase.num);
    const std::int64_t c = static_cast<std::int64_t>(timeBase.den);
    if (c <= 0 || b < 0) {
        return kOutOfRange;
    }
    if (timestamp >= 0) {
        return scaleRounded(timestamp, b * kMicrosPerSecond, c);
    }
    // Halves away from zero on both sides.
    const std::int64_t magnitude = scaleRounded(
        timestamp == kOutOfRange ? std::numeric_limits<std::int64_t>::max() : -timestamp,
        b * kMicrosPerSecond, c);
    return magnitude == kOutOfRange ? kOutOfRange : -magnitude;
}

}  // namespace utils
