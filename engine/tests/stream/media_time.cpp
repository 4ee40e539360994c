#include "engine/tests/stream/media_time.h"

extern "C" {
#include <libavutil/mathematics.h>
}

namespace utils {

std::int64_t to_microseconds(std::int64_t timestamp, AVRational timeBase) {
    return av_rescale_q(timestamp, timeBase, AVRational{1, 1'000'000});
}

}  // namespace utils
