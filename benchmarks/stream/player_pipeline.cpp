/*
 * Plays a stream from start to end as fast as it can be read and decoded, and counts the frames.
 * The calling thread reads packets into a bounded ring while a second thread decodes and scales
 * them into a frame queue, which its own callback empties at once. An end marker tells the decoder
 * that input is over, and decoderFinished() tells the reader that the decoder is gone.
 */
#include "player_pipeline.h"

#include <benchmark/benchmark.h>

#include <stop_token>
#include <thread>
#include <utility>

extern "C" {
#include <libavutil/error.h>
}

#include "engine/tests/stream/frame_queue.h"
#include "engine/tests/stream/native_player_library.h"
#include "engine/tests/stream/packet_slot.h"
#include "engine/tests/stream/player_figures.h"
#include "engine/tests/stream/stream_decoder.h"
#include "engine/tests/stream/stream_input.h"

namespace zelto_bench {

namespace {

using namespace test_manager::stream;

// The player worker's reading loop without its clock and limits: every packet
// of the stream, then the end marker that makes the decoder drain.
std::expected<void, std::string> readAll(StreamInput& input, PacketSlotRing& packets,
                                         const std::stop_token& stop) {
    const int index = input.videoStream()->index;
    for (;;) {
        PacketSlot* slot = packets.waitForSpace(stop);
        if (slot == nullptr) {
            return {};  // the decoder has ended
        }
        // A packet is allocated only when the slot holds none.
        if (!slot->packet) {
            slot->packet = input.makePacket();
            if (!slot->packet) {
                // Failure to allocate or read still pushes a marker, here with true, so the
                // decoder is not left waiting for input while the caller joins it.
                packets.pushEndMarker(true);
                return std::unexpected(playerErrorText("Failed to read frame", AVERROR(ENOMEM)));
            }
        }
        media::PacketInfo packet;
        const int result = input.read(*slot->packet, packet);
        if (result == AVERROR_EOF) {
            packets.pushEndMarker(false);
            return {};
        }
        if (result < 0) {
            packets.pushEndMarker(true);
            return std::unexpected(playerErrorText("Failed to read frame", result));
        }
        // Packets of other streams are read but not published, so the decoder gets only video.
        if (packet.streamIndex == index) {
            packets.publish();
        }
    }
}

}  // namespace

std::expected<PlayerPass, std::string> playThrough(const std::string& path,
                                                   std::uint32_t pixelFormat) {
    std::stop_source stop;
    StreamInput input(stop.get_token());
    if (auto opened = input.open(path, stop.get_token()); !opened) {
        return std::unexpected(std::move(opened.error()));
    }
    const media::VideoStream& stream = *input.videoStream();
    StreamDecoder decoder;
    if (auto opened = decoder.open(input); !opened) {
        return std::unexpected(std::move(opened.error()));
    }
    PlayerPass pass;
    pass.width = stream.width;
    pass.height = stream.height;
    const ImageLayout image = imageLayout({pixelFormat, static_cast<std::uint32_t>(pass.width),
                                           static_cast<std::uint32_t>(pass.height)});

    PacketSlotRing packets(packetQueueCapacity(stream.frameRate, pass.width, pass.height));
    FrameQueue frames;
    std::expected<void, std::string> decoded;
    std::thread decoderThread([&] {
        decoded = decoder.decodeAndScale(
            packets, frames, image, stop.get_token(), [&](std::size_t, bool endMarker) {
                // The end marker takes a queue entry too: it is popped but not counted as a frame.
                if (!endMarker) {
                    benchmark::DoNotOptimize(frames.front()->pixels.data());
                    ++pass.frames;
                }
                frames.pop();
            });
        // Runs on decode failure as well; otherwise a reader waiting for space in a full ring
        // could block for good.
        packets.decoderFinished();
    });
    const std::expected<void, std::string> read = readAll(input, packets, stop.get_token());
    // The decoder thread writes `decoded` and `pass.frames` without a lock, so neither may be read
    // before this join.
    decoderThread.join();
    if (!read) {
        return std::unexpected(read.error());
    }
    if (!decoded) {
        return std::unexpected(decoded.error());
    }
    return pass;
}

}  // namespace zelto_bench
