// The native player's name and version as the stream part records them.
#pragma once

#include <string>

namespace test_manager::stream {

// "ffmpeg".
std::string playerName();

// The identification strings of the FFmpeg libraries loaded at run time,
// "Lavc<v>;Lavf<v>;Lavu<v>;SwR<v>;SwS<v>" with each version as
// major.minor.micro (libavcodec, libavformat, libavutil, libswresample,
// libswscale). Opens the native player's media library when no stream has yet;
// empty when it cannot be opened.
std::string playerVersion();

}  // namespace test_manager::stream
