// The native player's decoding path over one local clip, without its clock:
// StreamInput demultiplexes on the calling thread into the packet ring,
// StreamDecoder decodes and converts on a thread of its own into the frame
// queue, and a view that takes every frame at once empties the queue. The
// decoder keeps its default of one thread, as in the player.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

namespace zelto_bench {

struct PlayerPass {
    long frames = 0;  // pictures converted, end marker not counted
    int width = 0;    // the stream's coded size, which the view asks for
    int height = 0;
};

// Plays `path` through once in the view format `pixelFormat` (0 RGB24 ... 5
// ABGR), at the stream's own size. Errors: the player's own texts.
std::expected<PlayerPass, std::string> playThrough(const std::string& path,
                                                   std::uint32_t pixelFormat);

}  // namespace zelto_bench
