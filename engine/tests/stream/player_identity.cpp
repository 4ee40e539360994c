#include "engine/tests/stream/player_identity.h"

#include <fmt/format.h>

#include <string_view>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace test_manager::stream {

namespace {

// The linked library's own version, not the headers' we were built with.
std::string libraryIdent(std::string_view prefix, unsigned version) {
    return fmt::format("{}{}.{}.{}", prefix, AV_VERSION_MAJOR(version), AV_VERSION_MINOR(version),
                       AV_VERSION_MICRO(version));
}

}  // namespace

std::string playerName() {
    return "ffmpeg";
}

std::string playerVersion() {
    return fmt::format(
        "{};{};{};{};{}", libraryIdent("Lavc", avcodec_version()),
        libraryIdent("Lavf", avformat_version()), libraryIdent("Lavu", avutil_version()),
        libraryIdent("SwR", swresample_version()), libraryIdent("SwS", swscale_version()));
}

}  // namespace test_manager::stream
