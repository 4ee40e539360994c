// Error texts of the stream player built from FFmpeg's error codes.
#pragma once

#include <string>
#include <string_view>

namespace test_manager::stream {

// "<context>: <FFmpeg's description of code>", the description cut to 64
// bytes; "<context>: unknown error (<code>)" when FFmpeg has none.
std::string ffmpegErrorText(std::string_view context, int code);

}  // namespace test_manager::stream
