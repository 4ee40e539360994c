// The native player's name and version as the stream part records them.
#pragma once

#include <string>

namespace test_manager::stream {

// "ffmpeg".
std::string playerName();

// The identification strings of the FFmpeg libraries loaded at run time,
// "Lavc<v>;Lavf<v>;Lavu<v>;SwR<v>;SwS<v>" with each version as
// major.minor.micro (libavcodec, libavformat, libavutil, libswresample,
// libswscale).
std::string playerVersion();

}  // namespace test_manager::stream
