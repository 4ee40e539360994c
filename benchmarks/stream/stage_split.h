// Where the player's time goes: one clip demultiplexed by StreamInput, decoded
// by a decoder opened as StreamDecoder opens it, and converted with the
// player's scaler settings, all on the calling thread, with the thread's CPU
// time charged to each stage.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

namespace zelto_bench {

// Seconds of the calling thread's CPU time.
struct StageTimes {
    long frames = 0;
    double open = 0;    // input opened (stream information read), decoder opened
    double demux = 0;   // reading packets, other streams' included
    double decode = 0;  // sending packets and receiving pictures
    double scale = 0;   // the scaler (looked up from its cache) and the conversion
};

std::expected<StageTimes, std::string> splitStages(const std::string& path,
                                                   std::uint32_t pixelFormat);

}  // namespace zelto_bench
