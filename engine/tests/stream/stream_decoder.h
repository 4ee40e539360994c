// test_manager::stream::StreamDecoder: the decoding side of the native
// player: decodes the packets of the ring and converts each picture into the
// view's pixel format and size, into the frame queue (the decoding and the
// conversion are the media library's, media_library.h).
#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "engine/tests/stream/frame_queue.h"
#include "engine/tests/stream/packet_slot.h"
#include "engine/tests/stream/player_figures.h"
#include "engine/tests/stream/stream_input.h"

namespace test_manager::stream {

class StreamDecoder {
public:
    // Called on the decoder thread after each committed slot, with the number
    // of frames waiting and whether the slot was the end marker.
    using Committed = std::function<void(std::size_t waiting, bool endMarker)>;

    // Prepares a decoder for the stream `input` selected (open() succeeded).
    // Errors: "Failed to allocate codec context", "Failed to set codec context
    // parameters: ...", "Failed to open codec: ...".
    std::expected<void, std::string> open(const StreamInput& input);

    // Decoder thread: takes packets until the end marker, decodes them and
    // commits each picture, scaled to `image`, with its presentation time.
    // Ends with the end marker committed after the last picture, also when
    // decoding fails ("Failed to send packet to decoder: ...", "Failed to
    // allocate sws context"); a stop requested on `stop` ends it at once
    // without one.
    std::expected<void, std::string> decodeAndScale(PacketSlotRing& packets, FrameQueue& frames,
                                                    const ImageLayout& image, std::stop_token stop,
                                                    const Committed& committed);

private:
    std::unique_ptr<media::Decoder> decoder_;
    AVRational timeBase_{0, 1};
};

}  // namespace test_manager::stream
