// The reference beside the player: the ffmpeg program decoding the same clip
// on one decoder thread into raw pictures of the same pixel format, written
// to /dev/null, as a child process whose CPU time is taken from wait4.
#pragma once

#include <expected>
#include <string>

namespace zelto_bench {

struct ChildCpu {
    double user = 0;  // seconds
    double system = 0;
    double wall = 0;
};

// Runs `ffmpeg -threads 1 -i <clip> -f rawvideo -pix_fmt <pixelFormat> -y
// /dev/null` quietly; with `frameLimit` above 0, `-frames:v <frameLimit>`
// after the input stops it early (1: what it costs before its frames do).
// Errors: the spawn's, or the exit status when it is not 0.
std::expected<ChildCpu, std::string> runReference(const std::string& ffmpeg,
                                                  const std::string& clip,
                                                  const std::string& pixelFormat,
                                                  int frameLimit = 0);

}  // namespace zelto_bench
