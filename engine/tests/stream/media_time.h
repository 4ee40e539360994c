// Media timestamps in the player's unit, microseconds.
#pragma once

extern "C" {
#include <libavutil/rational.h>
}

#include <cstdint>

namespace utils {

// `timestamp` in `timeBase` units rescaled to microseconds, to the nearest
// (halves away from zero), as FFmpeg rescales; AV_NOPTS_VALUE, as there, for
// a time base without a positive denominator or a result out of range.
std::int64_t to_microseconds(std::int64_t timestamp, AVRational timeBase);

}  // namespace utils
