/*
 * Works out the player's numbers from plain values: queue capacity, duration limit, performance
 * rate, picture layouts and progress. The functions keep no state and can be called in any order,
 * except that packFrame() needs a layout from imageLayout(). That layout describes the picture
 * twice, as the padded rows the scaler writes and as the tight rows packFrame() copies them into.
 */
#include "engine/tests/stream/player_figures.h"

#include <algorithm>
#include <climits>
#include <cstring>

extern "C" {
#include <libavutil/avutil.h>
}

#include "engine/tests/stream/media_time.h"

namespace test_manager::stream {

namespace {

// 4096 x 2160, the largest picture the queue is sized for.
constexpr std::int64_t kReferencePixels = 8'847'360;
// Half a second of frames, in microseconds.
constexpr std::int64_t kPoolDurationMicros = 500'000;
// libswscale's destination: rows of whole blocks of this many pixels, rows
// and slack aligned to this many bytes (av_image_alloc's layout).
constexpr int kScaleBlockPixels = 8;
constexpr int kScaleAlignment = 64;
// Sides past this overflow int arithmetic in FFmpeg's size checks.
constexpr std::uint32_t kMaxSide = 1U << 16;

// Rounds up to a multiple, for values from zero up: with alignment 8, 10 gives 17 / 8 * 8 = 16,
// and 16 stays 16.
int alignUp(int value, int alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// FFmpeg's bound on a picture's size (av_image_check_size): past it neither
// its image functions nor the scaler take the picture.
bool withinFfmpegBound(int width, int height) {
    // Computed in 64 bits, as the product can pass an int for the sides let through by kMaxSide.
    // For 1920 x 1080 it is 16384 * 1208 = 19,791,872, well within the bound.
    const std::int64_t stride = std::int64_t{8} * width + 1024;
    return width > 0 && height > 0 && stride * (std::int64_t{height} + 128) < INT_MAX;
}

}  // namespace

// Holds half a second of frames at the reference size, and more for smaller pictures in proportion
// to their pixels. 30 frames a second give 15 slots at 4096 x 2160 and 64 at 1920 x 1080.
std::size_t packetQueueCapacity(AVRational frameRate, int width, int height) {
    // An unknown rate or size takes the fallback, which also keeps zero out of the denominator.
    if (frameRate.num <= 0 || frameRate.den <= 0 || width <= 0 || height <= 0) {
        return kFallbackPacketQueueCapacity;
    }
    const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    // Everything is multiplied before the single division, so a rate such as 30000/1001 is not
    // rounded early; at 1920 x 1080 it gives 63.
    const auto numerator = static_cast<std::uint64_t>(static_cast<std::int64_t>(frameRate.num) *
                                                      kPoolDurationMicros * kReferencePixels);
    const auto denominator =
        static_cast<std::uint64_t>(pixels * frameRate.den * std::int64_t{1'000'000});
    // The division rounds down and can reach 0 for large pictures at low rates, but the ring needs
    // at least one slot.
    return std::max<std::size_t>(1, numerator / denominator);
}

// The shorter of the limit and the stream. With a limit of 10000 ms, a duration of 450000 in units
// of 1/90000 s is 5 seconds, so the result is 5,000,000.
std::int64_t durationLimitMicros(std::uint32_t limitMs, std::int64_t streamDuration,
                                 AVRational timeBase) {
    const std::int64_t limit = static_cast<std::int64_t>(limitMs) * 1000;
    // A stream of unknown length, such as a live one, is bounded by the limit alone.
    if (streamDuration == AV_NOPTS_VALUE || streamDuration <= 0 || timeBase.den == 0) {
        return limit;
    }
    return std::min(limit, utils::to_microseconds(streamDuration, timeBase));
}

// The share of the total time spent playing, in percent: 9 of 10 seconds give 90. More playing
// than total time still gives 100, and an empty total gives 0 instead of a division by zero.
double performanceRate(std::int64_t totalMicros, std::int64_t playingMicros) {
    if (totalMicros <= 0) {
        return 0.0;
    }
    const double total = static_cast<double>(totalMicros) / 1'000'000.0;
    const double playing = static_cast<double>(playingMicros) / 1'000'000.0;
    return 100.0 * std::min(1.0, playing / total);
}

// Pixel formats outside 1 to 5 count as RGB24. For a size FFmpeg would refuse, only the format and
// the bytes per pixel are set.
ImageLayout imageLayout(const zelto::ViewContainer::ImageConfig& config) {
    ImageLayout layout;
    switch (config.pixelFormat) {
        case 1:
            layout.format = AV_PIX_FMT_RGBA;
            break;
        case 2:
            layout.format = AV_PIX_FMT_BGR24;
            break;
        case 3:
            layout.format = AV_PIX_FMT_BGRA;
            break;
        case 4:
            layout.format = AV_PIX_FMT_ARGB;
            break;
        case 5:
            layout.format = AV_PIX_FMT_ABGR;
            break;
        default:
            layout.format = AV_PIX_FMT_RGB24;
            break;
    }
    layout.bytesPerPixel =
        layout.format == AV_PIX_FMT_RGB24 || layout.format == AV_PIX_FMT_BGR24 ? 3 : 4;
    // Checked while the sides are still unsigned, before the casts to int below.
    if (config.width > kMaxSide || config.height > kMaxSide) {
        return layout;
    }
    const int width = static_cast<int>(config.width);
    const int height = static_cast<int>(config.height);
    if (!withinFfmpegBound(width, height)) {
        return layout;
    }
    // One plane of packed pixels, as av_image_get_buffer_size counts it.
    layout.width = width;
    layout.height = height;
    layout.stride = layout.bytesPerPixel * width;
    layout.frameBytes = static_cast<std::size_t>(layout.stride) * static_cast<std::size_t>(height);
    // For RGB24 at 100 x 50 the tight stride is 300. Here the width becomes 104 pixels, or 312
    // bytes, aligned to 320, and the buffer takes 320 * 50 + 64 = 16064 bytes.
    layout.scaledStride =
        alignUp(layout.bytesPerPixel * alignUp(width, kScaleBlockPixels), kScaleAlignment);
    layout.scaledBytes =
        static_cast<std::size_t>(layout.scaledStride) * static_cast<std::size_t>(height) +
        kScaleAlignment;
    return layout;
}

void packFrame(const ImageLayout& image, const std::uint8_t* scaled,
               std::vector<std::uint8_t>& packed) {
    // A layout without bytes empties the vector, and the scaled picture is not read.
    packed.resize(image.frameBytes);
    if (image.frameBytes == 0) {
        return;
    }
    for (int row = 0; row < image.height; ++row) {
        // Copied row by row to leave out the padding: of each 320 bytes in a scaled row 100 RGB24
        // pixels wide, the first 300 are kept.
        std::memcpy(packed.data() + static_cast<std::size_t>(row) * image.stride,
                    scaled + static_cast<std::size_t>(row) * image.scaledStride,
                    static_cast<std::size_t>(image.stride));
    }
}

// sampleCount includes the current resolution, and rate is in percent per second. In the second of
// 4 resolutions, with rate 10 and 5 seconds played, playing is 50, globalProgress (50 + 100) / 4 =
// 37.5 and sampleProgress, which counts the current one as done, 50.
ProgressFigures progressFigures(std::size_t resolutionCount, std::size_t sampleCount, double rate,
                                double readSeconds, double playedSeconds) {
    // At least one resolution is assumed, so a count of zero does not divide by zero.
    const double share = 1.0 / static_cast<double>(std::max<std::size_t>(1, resolutionCount));
    // The resolutions before the current one are done.
    const double done = 100.0 * static_cast<double>(sampleCount > 0 ? sampleCount - 1 : 0);
    ProgressFigures figures;
    figures.sampleProgress = (done + 100.0) * share;
    // Clamped because reading or playing past the expected time would otherwise pass 100.
    figures.loading = std::clamp(rate * readSeconds, 0.0, 100.0);
    figures.playing = std::clamp(rate * playedSeconds, 0.0, 100.0);
    figures.globalProgress = (figures.playing + done) * share;
    return figures;
}

}  // namespace test_manager::stream
