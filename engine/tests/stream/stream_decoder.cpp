#include "engine/tests/stream/stream_decoder.h"

#include <cstdint>
#include <utility>

#include "engine/tests/stream/media_time.h"
#include "engine/tests/stream/native_player_library.h"

extern "C" {
#include <libavutil/error.h>
}

namespace test_manager::stream {

namespace {

// Commits the end marker, unless the player is stopping (then nobody waits
// for it).
void commitEndMarker(FrameQueue& frames, const std::stop_token& stop,
                     const StreamDecoder::Committed& committed) {
    FrameSlot* slot = frames.acquire(stop);
    if (slot == nullptr) {
        return;
    }
    slot->endMarker = true;
    slot->pts = 0;
    committed(frames.commit(), true);
}

}  // namespace

std::expected<void, std::string> StreamDecoder::open(const StreamInput& input) {
    auto decoder = input.makeDecoder();
    if (!decoder) {
        return std::unexpected(std::move(decoder.error()));
    }
    decoder_ = std::move(*decoder);
    timeBase_ = input.videoStream()->timeBase;
    return {};
}

std::expected<void, std::string> StreamDecoder::decodeAndScale(PacketSlotRing& packets,
                                                               FrameQueue& frames,
                                                               const ImageLayout& image,
                                                               std::stop_token stop,
                                                               const Committed& committed) {
    // Whatever ends decoding, the loop learns it from the end marker.
    auto fail = [&](std::string text) -> std::expected<void, std::string> {
        commitEndMarker(frames, stop, committed);
        return std::unexpected(std::move(text));
    };
    frames.allocate(image.scaledBytes);
    media::Decoder& decoder = *decoder_;

    for (;;) {
        PacketSlot* slot = packets.waitForData(stop);
        if (slot == nullptr && stop.stop_requested()) {
            return {};
        }
        // No slot without a stop: the reader ended and its marker was dropped.
        const media::Packet* packet = slot != nullptr ? slot->packet.get() : nullptr;
        const int sent = decoder.send(packet);
        if (slot != nullptr) {
            packets.releaseSlot();
        }
        // Every picture is taken after each packet, so "try again" cannot
        // come back here; a decoder already drained answers end of file.
        if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF) {
            return fail(playerErrorText("Failed to send packet to decoder", sent));
        }

        for (;;) {
            std::int64_t pts = 0;
            const int received = decoder.receive(pts);
            if (received == AVERROR(EAGAIN)) {
                break;
            }
            if (received == AVERROR_EOF) {
                commitEndMarker(frames, stop, committed);
                return {};
            }
            if (received < 0) {
                return fail(playerErrorText("Failed to send packet to decoder", received));
            }
            FrameSlot* out = frames.acquire(stop);
            if (out == nullptr) {
                return {};
            }
            out->pts = utils::to_microseconds(pts, timeBase_);
            out->endMarker = false;
            // Rows and slack as FFmpeg asks for them (see ImageLayout).
            if (!decoder.scale(out->pixels.data(), image.scaledStride, image.width, image.height,
                               image.format)) {
                return fail("Failed to allocate sws context");
            }
            committed(frames.commit(), false);
            if (stop.stop_requested()) {
                return {};
            }
        }
        if (packet == nullptr && sent == AVERROR_EOF) {
            commitEndMarker(frames, stop, committed);
            return {};
        }
    }
}

}  // namespace test_manager::stream
