/*
 * Turns the code of an FFmpeg call into one line of text; a negative result of av_strerror, its
 * sign for an unknown code, selects the form with the number.
 */
#include "engine/tests/stream/native_player/ffmpeg_error.h"

#include <fmt/format.h>

extern "C" {
#include <libavutil/error.h>
}

namespace test_manager::stream {

std::string ffmpegErrorText(std::string_view context, int code) {
    char description[64] = {};
    if (av_strerror(code, description, sizeof(description)) < 0) {
        return fmt::format("{}: unknown error ({})", context, code);
    }
    return fmt::format("{}: {}", context, description);
}

}  // namespace test_manager::stream
