/*
 * Decodes one video stream with libavcodec and scales its pictures into a buffer of the caller's.
 * The codec context is set up once from the stream's parameters; packets then go in through
 * send(), pictures come out through receive() into one reused frame, and scale() converts that
 * frame and gives up its data. So each scale() needs a receive() that returned 0 just before it.
 */
#include "engine/tests/stream/native_player/ffmpeg_decoder.h"

#include <array>
#include <cstdint>

#include "engine/tests/stream/native_player/ffmpeg_error.h"
#include "engine/tests/stream/native_player/ffmpeg_input.h"

namespace test_manager::stream::media {

std::expected<std::unique_ptr<Decoder>, std::string> FfmpegDecoder::open(const AVStream& stream) {
    auto decoder = std::make_unique<FfmpegDecoder>();
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    // A codec FFmpeg has no decoder for leaves the context null and so ends in the same error as a
    // failed allocation.
    decoder->context_.reset(codec != nullptr ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder->context_) {
        return std::unexpected(std::string("Failed to allocate codec context"));
    }
    AVCodecContext* context = decoder->context_.get();
    if (const int result = avcodec_parameters_to_context(context, stream.codecpar); result < 0) {
        return std::unexpected(ffmpegErrorText("Failed to set codec context parameters", result));
    }
    // Tells the decoder the unit of the packets' timestamps, which the codec parameters do not
    // carry.
    context->pkt_timebase = stream.time_base;
    if (const int result = avcodec_open2(context, codec, nullptr); result < 0) {
        return std::unexpected(ffmpegErrorText("Failed to open codec", result));
    }
    return decoder;
}

int FfmpegDecoder::send(const Packet* packet) {
    // A null packet goes on to FFmpeg as null, which starts draining: the decoder then hands out
    // the pictures it still holds.
    const AVPacket* raw =
        packet != nullptr ? static_cast<const FfmpegPacket*>(packet)->get() : nullptr;
    return avcodec_send_packet(context_.get(), raw);
}

int FfmpegDecoder::receive(std::int64_t& pts) {
    if (!picture_) {
        picture_.reset(av_frame_alloc());
        if (!picture_) {
            return AVERROR(ENOMEM);
        }
    }
    const int received = avcodec_receive_frame(context_.get(), picture_.get());
    if (received == 0) {
        // The fallback can be AV_NOPTS_VALUE too, so a result of 0 does not promise a timestamp.
        // On any other result pts keeps its old value.
        pts = picture_->best_effort_timestamp != AV_NOPTS_VALUE ? picture_->best_effort_timestamp
                                                                : picture_->pkt_dts;
    }
    return received;
}

bool FfmpegDecoder::scale(std::uint8_t* destination, int stride, int width, int height,
                          AVPixelFormat format) {
    AVFrame& picture = *picture_;
    // sws_getCachedContext frees the context it is given when the parameters differ, and returns
    // it otherwise. Ownership is released first so that scaler_ does not free it a second time.
    scaler_.reset(sws_getCachedContext(scaler_.release(), picture.width, picture.height,
                                       static_cast<AVPixelFormat>(picture.format), width, height,
                                       format, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr));
    if (scaler_) {
        std::array<std::uint8_t*, 4> planes{destination, nullptr, nullptr, nullptr};
        std::array<int, 4> strides{stride, 0, 0, 0};
        sws_scale(scaler_.get(), picture.data, picture.linesize, 0, picture.height, planes.data(),
                  strides.data());
    }
    // Done without a scaler too, so a failed conversion does not keep the decoder's picture buffer
    // referenced.
    av_frame_unref(&picture);
    return scaler_ != nullptr;
}

}  // namespace test_manager::stream::media
