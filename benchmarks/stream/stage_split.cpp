#include "stage_split.h"

#include <array>
#include <stop_token>
#include <utility>
#include <vector>

#include "cpu_clock.h"
#include "engine/tests/stream/ffmpeg_error.h"
#include "engine/tests/stream/ffmpeg_handles.h"
#include "engine/tests/stream/player_figures.h"
#include "engine/tests/stream/stream_input.h"

namespace zelto_bench {

namespace {

using namespace test_manager::stream;

// Charges the calling thread's CPU time from construction to each lap to the
// stage it names.
class StageClock {
public:
    StageClock() : last_(threadCpuSeconds()) {}
    void lap(double& stage) {
        const double now = threadCpuSeconds();
        stage += now - last_;
        last_ = now;
    }

private:
    double last_;
};

// Opened as StreamDecoder::open does: defaults, one thread.
std::expected<CodecContextPtr, std::string> openDecoder(const AVStream& stream) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    CodecContextPtr context(codec != nullptr ? avcodec_alloc_context3(codec) : nullptr);
    if (!context) {
        return std::unexpected(std::string("Failed to allocate codec context"));
    }
    if (const int result = avcodec_parameters_to_context(context.get(), stream.codecpar);
        result < 0) {
        return std::unexpected(ffmpegErrorText("Failed to set codec context parameters", result));
    }
    context->pkt_timebase = stream.time_base;
    if (const int result = avcodec_open2(context.get(), codec, nullptr); result < 0) {
        return std::unexpected(ffmpegErrorText("Failed to open codec", result));
    }
    return context;
}

}  // namespace

std::expected<StageTimes, std::string> splitStages(const std::string& path,
                                                   std::uint32_t pixelFormat) {
    StageTimes times;
    StageClock clock;
    std::stop_source stop;
    StreamInput input(stop.get_token());
    if (auto opened = input.open(path, stop.get_token()); !opened) {
        return std::unexpected(std::move(opened.error()));
    }
    const AVStream& stream = *input.videoStream();
    std::expected<CodecContextPtr, std::string> decoder = openDecoder(stream);
    if (!decoder) {
        return std::unexpected(std::move(decoder.error()));
    }
    const ImageLayout image =
        imageLayout({pixelFormat, static_cast<std::uint32_t>(stream.codecpar->width),
                     static_cast<std::uint32_t>(stream.codecpar->height)});
    std::vector<std::uint8_t> pixels(image.frameBytes);
    PacketPtr packet(av_packet_alloc());
    FramePtr picture(av_frame_alloc());
    ScalerPtr scaler;
    if (!packet || !picture) {
        return std::unexpected(std::string("Out of memory"));
    }
    clock.lap(times.open);

    bool draining = false;
    while (!draining) {
        av_packet_unref(packet.get());
        const int read = input.read(packet.get());
        clock.lap(times.demux);
        if (read < 0 && read != AVERROR_EOF) {
            return std::unexpected(ffmpegErrorText("Failed to read frame", read));
        }
        draining = read == AVERROR_EOF;
        if (!draining && packet->stream_index != stream.index) {
            continue;
        }
        const int sent = avcodec_send_packet(decoder->get(), draining ? nullptr : packet.get());
        if (sent < 0) {
            return std::unexpected(ffmpegErrorText("Failed to send packet to decoder", sent));
        }
        for (;;) {
            const int received = avcodec_receive_frame(decoder->get(), picture.get());
            clock.lap(times.decode);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
                break;
            }
            if (received < 0) {
                return std::unexpected(
                    ffmpegErrorText("Failed to send packet to decoder", received));
            }
            scaler.reset(sws_getCachedContext(scaler.release(), picture->width, picture->height,
                                              static_cast<AVPixelFormat>(picture->format),
                                              image.width, image.height, image.format,
                                              SWS_FAST_BILINEAR, nullptr, nullptr, nullptr));
            if (!scaler) {
                return std::unexpected(std::string("Failed to allocate sws context"));
            }
            std::array<std::uint8_t*, 4> planes{pixels.data(), nullptr, nullptr, nullptr};
            std::array<int, 4> strides{image.stride, 0, 0, 0};
            sws_scale(scaler.get(), picture->data, picture->linesize, 0, picture->height,
                      planes.data(), strides.data());
            av_frame_unref(picture.get());
            ++times.frames;
            clock.lap(times.scale);
        }
    }
    return times;
}

}  // namespace zelto_bench
