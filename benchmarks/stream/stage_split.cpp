/*
 * Runs demultiplexing, decoding and conversion in turn on the calling thread, so that a per-thread
 * CPU clock can tell them apart. Each packet of the video stream is sent to the decoder, then
 * every picture that is ready is received and converted before the next read. One StageClock runs
 * through the whole pass, and each lap closes the stretch since the lap before it. A new step
 * therefore has to sit before the lap of the stage that should pay for it.
 */
#include "stage_split.h"

#include <stop_token>
#include <utility>
#include <vector>

#include "cpu_clock.h"
#include "engine/tests/stream/native_player/ffmpeg_decoder.h"
#include "engine/tests/stream/native_player/ffmpeg_error.h"
#include "engine/tests/stream/native_player/ffmpeg_input.h"
#include "engine/tests/stream/player_figures.h"

namespace zelto_bench {

namespace {

using namespace test_manager::stream;
using namespace test_manager::stream::media;

// Charges the calling thread's CPU time from construction to each lap to the
// stage it names.
class StageClock {
public:
    StageClock() : last_(threadCpuSeconds()) {}
    void lap(double& stage) {
        const double now = threadCpuSeconds();
        // With readings 1.0 at construction, then 1.2 and 1.5, lap(open) adds 0.2 and lap(demux)
        // adds 0.3. The same reading ends one stretch and starts the next, so no time falls
        // between stages.
        stage += now - last_;
        last_ = now;
    }

private:
    double last_;
};

}  // namespace

std::expected<StageTimes, std::string> splitStages(const std::string& path,
                                                   std::uint32_t pixelFormat) {
    StageTimes times;
    StageClock clock;
    // No stop is ever requested on this source; the input just needs a token.
    std::stop_source stop;
    // The media library's own input, compiled into this program: its
    // packets are read here without the library's table.
    FfmpegInput input(stop.get_token());
    if (auto opened = input.open(path, {}, stop.get_token()); !opened) {
        return std::unexpected(std::move(opened.error()));
    }
    const AVStream& stream = *input.stream();
    // The player's own decoder and converter, timed apart.
    auto decoder = FfmpegDecoder::open(stream);
    if (!decoder) {
        return std::unexpected(std::move(decoder.error()));
    }
    const ImageLayout image =
        imageLayout({pixelFormat, static_cast<std::uint32_t>(stream.codecpar->width),
                     static_cast<std::uint32_t>(stream.codecpar->height)});
    // One buffer serves the whole clip: each conversion overwrites the picture before it.
    std::vector<std::uint8_t> pixels(image.frameBytes);
    FfmpegPacket packet{PacketPtr(av_packet_alloc())};
    PacketInfo info;
    if (!packet.get()) {
        return std::unexpected(std::string("Out of memory"));
    }
    // Allocating the picture buffer and the packet counts as opening too.
    clock.lap(times.open);

    bool draining = false;
    while (!draining) {
        const int read = input.read(packet, info);
        clock.lap(times.demux);
        if (read < 0 && read != AVERROR_EOF) {
            return std::unexpected(ffmpegErrorText("Failed to read frame", read));
        }
        // At end of file the loop runs once more with a null packet, which tells the decoder to
        // hand out the pictures it still holds.
        draining = read == AVERROR_EOF;
        // Packets of other streams have already been charged to demux by the lap above.
        if (!draining && info.streamIndex != stream.index) {
            continue;
        }
        const int sent = (*decoder)->send(draining ? nullptr : &packet);
        if (sent < 0) {
            return std::unexpected(ffmpegErrorText("Failed to send packet to decoder", sent));
        }
        for (;;) {
            std::int64_t pts = 0;
            const int received = (*decoder)->receive(pts);
            clock.lap(times.decode);
            // EAGAIN means the decoder wants another packet, AVERROR_EOF that it is drained. The
            // lap comes before this test, so the send and the last, empty receive count as
            // decoding as well.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
                break;
            }
            if (received < 0) {
                return std::unexpected(
                    ffmpegErrorText("Failed to send packet to decoder", received));
            }
            if (!(*decoder)->scale(pixels.data(), image.stride, image.width, image.height,
                                   image.format)) {
                return std::unexpected(std::string("Failed to allocate sws context"));
            }
            ++times.frames;
            clock.lap(times.scale);
        }
    }
    return times;
}

}  // namespace zelto_bench
