#include "engine/tests/stream/stream_decoder.h"

#include <array>
#include <cstdint>
#include <utility>

#include "engine/tests/stream/ffmpeg_error.h"
#include "engine/tests/stream/media_time.h"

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

std::expected<void, std::string> StreamDecoder::open(const AVStream& stream) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    context_.reset(codec != nullptr ? avcodec_alloc_context3(codec) : nullptr);
    if (!context_) {
        return std::unexpected(std::string("Failed to allocate codec context"));
    }
    if (const int result = avcodec_parameters_to_context(context_.get(), stream.codecpar);
        result < 0) {
        return std::unexpected(ffmpegErrorText("Failed to set codec context parameters", result));
    }
    context_->pkt_timebase = stream.time_base;
    if (const int result = avcodec_open2(context_.get(), codec, nullptr); result < 0) {
        return std::unexpected(ffmpegErrorText("Failed to open codec", result));
    }
    timeBase_ = stream.time_base;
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
    FramePtr picture(av_frame_alloc());
    if (!picture) {
        return fail(ffmpegErrorText("Failed to send packet to decoder", AVERROR(ENOMEM)));
    }
    ScalerPtr scaler;
    AVCodecContext* decoder = context_.get();

    for (;;) {
        PacketSlot* slot = packets.waitForData(stop);
        if (slot == nullptr && stop.stop_requested()) {
            return {};
        }
        // No slot without a stop: the reader ended and its marker was dropped.
        const AVPacket* packet = slot != nullptr ? slot->packet.get() : nullptr;
        const int sent = avcodec_send_packet(decoder, packet);
        if (slot != nullptr) {
            packets.releaseSlot();
        }
        // Every picture is taken after each packet, so "try again" cannot
        // come back here; a decoder already drained answers end of file.
        if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF) {
            return fail(ffmpegErrorText("Failed to send packet to decoder", sent));
        }

        for (;;) {
            const int received = avcodec_receive_frame(decoder, picture.get());
            if (received == AVERROR(EAGAIN)) {
                break;
            }
            if (received == AVERROR_EOF) {
                commitEndMarker(frames, stop, committed);
                return {};
            }
            if (received < 0) {
                return fail(ffmpegErrorText("Failed to send packet to decoder", received));
            }
            FrameSlot* out = frames.acquire(stop);
            if (out == nullptr) {
                return {};
            }
            const std::int64_t pts = picture->best_effort_timestamp != AV_NOPTS_VALUE
                                         ? picture->best_effort_timestamp
                                         : picture->pkt_dts;
            out->pts = utils::to_microseconds(pts, timeBase_);
            out->endMarker = false;
            // Cached: rebuilt only when the picture's size or format changes
            // (a manifest switching representations).
            scaler.reset(sws_getCachedContext(scaler.release(), picture->width, picture->height,
                                              static_cast<AVPixelFormat>(picture->format),
                                              image.width, image.height, image.format,
                                              SWS_FAST_BILINEAR, nullptr, nullptr, nullptr));
            if (!scaler) {
                av_frame_unref(picture.get());
                return fail("Failed to allocate sws context");
            }
            std::array<std::uint8_t*, 4> planes{out->pixels.data(), nullptr, nullptr, nullptr};
            // Rows and slack as FFmpeg asks for them (see ImageLayout).
            std::array<int, 4> strides{image.scaledStride, 0, 0, 0};
            sws_scale(scaler.get(), picture->data, picture->linesize, 0, picture->height,
                      planes.data(), strides.data());
            av_frame_unref(picture.get());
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
