// The stream player's arithmetic, apart from the threads that use it: how
// many packets it buffers, how long it plays, how frames are laid out for the
// host's view, and the figures it reports.
#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
}

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/api/engine/view_container.h"

namespace test_manager::stream {

// Packets read ahead of the decoder: half a second of frames of a 4096 x 2160
// stream, proportionally more for smaller pictures and lower frame rates
// (1920 x 1080 at 30/1: 64; 3840 x 2160 at 60/1: 32; 4096 x 2160 at 25/1: 12).
// A stream that reports no frame rate or no size gets 64; the queue holds at
// least one packet.
inline constexpr std::size_t kFallbackPacketQueueCapacity = 64;
std::size_t packetQueueCapacity(AVRational frameRate, int width, int height);

// How much of the stream is played, in microseconds: the configured limit
// (milliseconds), or the stream's duration (in `timeBase` units) when that is
// shorter. A stream without a known duration (FFmpeg's AV_NOPTS_VALUE, or none
// above 0) plays up to the limit.
std::int64_t durationLimitMicros(std::uint32_t limitMs, std::int64_t streamDuration,
                                 AVRational timeBase);

// Share of the run spent playing: 100 x playing / total, at most 100 (0 when
// no time passed). 4 s loading then 10 s playing: 71.43.
double performanceRate(std::int64_t totalMicros, std::int64_t playingMicros);

// How a frame is laid out for a view container: the FFmpeg pixel format for
// the view's format (an unknown format counts as 0, RGB24), bytes per pixel,
// the packed row stride and the bytes of one frame as the view takes them.
// libswscale's destination is laid out as av_image_alloc would: rows of whole
// 8-pixel blocks aligned to 64 bytes, and 64 bytes of slack after the last
// row, because its assembly writes whole blocks past a row's end (18 bytes at
// 426 pixels of RGB24). A size FFmpeg refuses gives 0 bytes throughout.
struct ImageLayout {
    AVPixelFormat format = AV_PIX_FMT_RGB24;
    int bytesPerPixel = 3;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::size_t frameBytes = 0;
    int scaledStride = 0;
    std::size_t scaledBytes = 0;
};
ImageLayout imageLayout(const zelto::ViewContainer::ImageConfig& config);

// The view's frame from a scaled picture (`scaled` holds at least
// `image.scaledBytes`): its rows, packed, into `packed` (resized to
// `image.frameBytes`).
void packFrame(const ImageLayout& image, const std::uint8_t* scaled,
               std::vector<std::uint8_t>& packed);

// Progress of one resolution among `resolutionCount`, with `sampleCount`
// samples in the stream part (the current one counted). `rate` is the
// percentage of the duration limit per second of media; the positions are in
// seconds.
struct ProgressFigures {
    double sampleProgress = 0;  // the resolution's end on the whole test's scale
    double loading = 0;         // the current resolution, read ahead (0 to 100)
    double playing = 0;         // the current resolution, presented (0 to 100)
    double globalProgress = 0;  // the whole test (0 to 100)
};
ProgressFigures progressFigures(std::size_t resolutionCount, std::size_t sampleCount, double rate,
                                double readSeconds, double playedSeconds);

}  // namespace test_manager::stream
