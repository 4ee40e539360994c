// The native player's figures: packet queue size, duration limit, performance
// rate, frame layout for the view, progress, timestamps, texts.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <utility>

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/avutil.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

#include "engine/tests/stream/media_time.h"
#include "engine/tests/stream/native_player_library.h"
#include "engine/tests/stream/player_figures.h"
#include "engine/tests/stream/player_identity.h"

namespace test_manager::stream {
namespace {

// Checks the arithmetic and texts the player relies on by calling free functions on small tables
// of input; no stream is opened and no state passes between tests. Expected values are written out
// by hand or taken from FFmpeg on the spot, so the engine's own size and rescaling arithmetic has
// to keep matching FFmpeg's. Zero, unknown and oversized input belongs to the tables, since it
// must give a defined value.
TEST(PlayerFigures, PacketQueueHoldsHalfASecondOfTheLargestPicture) {
    struct Case {
        AVRational rate;
        int width;
        int height;
        std::size_t capacity;
    };
    // The capacities fit half a second of packets, scaled by how much smaller the picture is than
    // 4096x2160 and rounded down. 1920x1080 at 30/1 gives 15 x 8847360 / 2073600 = 64; 1280x720 at
    // 30000/1001 gives 14.985 x 9.6 = 143.9, so 143. The 8192x8192 row comes to 0.07 and is raised
    // to 1.
    const Case cases[] = {
        {{30, 1}, 1920, 1080, 64},       {{60, 1}, 3840, 2160, 32}, {{25, 1}, 4096, 2160, 12},
        {{30000, 1001}, 1280, 720, 143}, {{1, 1}, 8192, 8192, 1},  // never below one packet
        {{0, 1}, 1920, 1080, 64},                                  // no frame rate
        {{30, 0}, 1920, 1080, 64},       {{30, 1}, 0, 1080, 64},   // no size
        {{30, 1}, 1920, 0, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " at " << c.rate.num << "/" << c.rate.den);
        EXPECT_EQ(packetQueueCapacity(c.rate, c.width, c.height), c.capacity);
    }
}

TEST(PlayerFigures, DurationLimitIsTheShorterOfLimitAndKnownDuration) {
    struct Case {
        const char* name;
        std::uint32_t limitMs;
        std::int64_t duration;
        AVRational timeBase;
        std::int64_t micros;
    };
    // Durations count in units of their time base: 270000 at 1/90000 is 3 s, so the 1000 ms limit
    // wins. AV_NOPTS_VALUE and 0 both mean that no duration is known and leave the limit alone.
    const Case cases[] = {
        {"stream shorter", 10000, 3000, {1, 1000}, 3'000'000},
        {"limit shorter", 1000, 270000, {1, 90000}, 1'000'000},
        {"unknown duration", 10000, AV_NOPTS_VALUE, {1, 1'000'000}, 10'000'000},
        {"no duration", 10000, 0, {1, 1000}, 10'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(durationLimitMicros(c.limitMs, c.duration, c.timeBase), c.micros);
    }
}

TEST(PlayerFigures, PerformanceRateIsTheShareOfTimeSpentPlaying) {
    // Elapsed time comes first, playing time second: 10 s of playing in 14 s is 71.43 %. More
    // playing than elapsed time is capped at 100, and 0 over 0 must give 0 rather than NaN.
    EXPECT_NEAR(performanceRate(14'000'000, 10'000'000), 71.43, 0.005);
    EXPECT_DOUBLE_EQ(performanceRate(10'000'000, 10'000'000), 100.0);
    EXPECT_DOUBLE_EQ(performanceRate(10'000'000, 12'000'000), 100.0);
    EXPECT_DOUBLE_EQ(performanceRate(0, 0), 0.0);
}

TEST(PlayerFigures, FramesArePackedRowsInTheViewsPixelFormat) {
    struct Case {
        std::uint32_t format;
        AVPixelFormat ffmpeg;
        int stride;
        std::size_t bytes;
    };
    // A packed row is width times bytes per pixel, without padding: 1280 x 3 = 3840, and 720 such
    // rows make 2'764'800 bytes.
    const Case cases[] = {
        {0, AV_PIX_FMT_RGB24, 3840, 2'764'800}, {1, AV_PIX_FMT_RGBA, 5120, 3'686'400},
        {2, AV_PIX_FMT_BGR24, 3840, 2'764'800}, {3, AV_PIX_FMT_BGRA, 5120, 3'686'400},
        {4, AV_PIX_FMT_ARGB, 5120, 3'686'400},  {5, AV_PIX_FMT_ABGR, 5120, 3'686'400},
        {6, AV_PIX_FMT_RGB24, 3840, 2'764'800},  // unknown: as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const ImageLayout layout = imageLayout({c.format, 1280, 720});
        EXPECT_EQ(layout.format, c.ffmpeg);
        EXPECT_EQ(layout.stride, c.stride);
        EXPECT_EQ(layout.frameBytes, c.bytes);
        // Whole rows already aligned: the scaler's rows are the view's.
        EXPECT_EQ(layout.scaledStride, c.stride);
    }
    // FFmpeg's sizes, counted by the engine on its own.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {
        {1, 1}, {426, 240}, {1279, 719}, {4096, 2160}, {65535, 100}, {20000, 20000}, {1, 60000}};
    for (std::uint32_t format = 0; format <= 5; ++format) {
        for (const auto& [width, height] : sizes) {
            SCOPED_TRACE(testing::Message() << format << ": " << width << "x" << height);
            const ImageLayout layout = imageLayout({format, width, height});
            const int w = static_cast<int>(width);
            const int h = static_cast<int>(height);
            const int packed = av_image_get_buffer_size(layout.format, w, h, 1);
            // The scaler's buffer takes the width rounded up to a multiple of 8, rows aligned to
            // 64 bytes and 64 spare bytes at the end. Where FFmpeg refuses a size with a negative
            // result, the layout must report 0 bytes.
            const int scaled = av_image_get_buffer_size(layout.format, (w + 7) / 8 * 8, h, 64);
            EXPECT_EQ(layout.frameBytes, packed > 0 ? static_cast<std::size_t>(packed) : 0U);
            EXPECT_EQ(layout.scaledBytes, scaled > 0 ? static_cast<std::size_t>(scaled) + 64 : 0U);
            EXPECT_EQ(layout.scaledStride, scaled > 0 ? scaled / h : 0);
        }
    }
    EXPECT_EQ(imageLayout({1, 0, 720}).frameBytes, 0U);
    EXPECT_EQ(imageLayout({1, 0, 720}).scaledBytes, 0U);
    // This width is checked apart from the loop, whose w + 7 would overflow an int here.
    EXPECT_EQ(imageLayout({0, 0x7fff'ffff, 0x7fff'ffff}).scaledBytes, 0U);

    // 426 pixels: rows of 432 (whole 8-pixel blocks) padded to 64 bytes, and
    // slack after the last one.
    const ImageLayout narrow = imageLayout({0, 426, 240});
    // 426 x 3 = 1278 bytes reach the view per row, while the scaler's 432 x 3 = 1296 bytes are
    // padded to 1344, the next multiple of 64. Code that walks the scaled picture must therefore
    // step by scaledStride, not by stride.
    EXPECT_EQ(narrow.stride, 1278);
    EXPECT_EQ(narrow.frameBytes, 1278U * 240);
    EXPECT_EQ(narrow.scaledStride, 1344);
    EXPECT_EQ(narrow.scaledBytes, 1344U * 240 + 64);
}

TEST(PlayerFigures, ProgressPlacesTheResolutionAmongTheConfiguredOnes) {
    // The second of three resolutions, 10 s limit: 10 % of the limit per second.
    const ProgressFigures start = progressFigures(3, 2, 10.0, 0.0, 0.0);
    EXPECT_NEAR(start.sampleProgress, 66.67, 0.005);
    // Only the one resolution before this one counts as finished: 1 / 3.
    EXPECT_NEAR(start.globalProgress, 33.33, 0.005);
    const ProgressFigures end = progressFigures(3, 2, 10.0, 12.0, 10.0);
    EXPECT_DOUBLE_EQ(end.loading, 100.0);  // read past the limit: still 100
    EXPECT_DOUBLE_EQ(end.playing, 100.0);
    // Resolution 1 is done and resolution 2 fully played: (1 + 1) / 3.
    EXPECT_NEAR(end.globalProgress, 66.67, 0.005);
    const ProgressFigures only = progressFigures(1, 1, 50.0, 1.0, 0.5);
    EXPECT_DOUBLE_EQ(only.sampleProgress, 100.0);
    EXPECT_DOUBLE_EQ(only.loading, 50.0);
    // The global figure follows playing, not loading: 0.5 s at 50 % per second is 25 %, although
    // 50 % is already loaded.
    EXPECT_DOUBLE_EQ(only.globalProgress, 25.0);
}

TEST(PlayerFigures, TimestampsBecomeMicrosecondsRoundedToTheNearest) {
    struct Case {
        std::int64_t timestamp;
        AVRational timeBase;
        std::int64_t micros;
    };
    const Case cases[] = {
        {90000, {1, 90000}, 1'000'000}, {1, {1, 3}, 333'333},
        {2, {1, 3}, 666'667},           {1, {1, 2'000'000}, 1},  // a half: away from zero
        {-1, {1, 2'000'000}, -1},       {-33, {1, 1000}, -33'000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utils::to_microseconds(c.timestamp, c.timeBase), c.micros);
    }
    // The engine rescales on its own: FFmpeg's answers, also at the edges.
    const std::int64_t timestamps[] = {0,         1,          -1,         45,
                                       -45,       1'234'567,  -7'654'321, INT64_MAX / 3,
                                       INT64_MAX, -INT64_MAX, INT64_MIN,  AV_NOPTS_VALUE + 1};
    // Zero and negative terms are included on purpose: the engine must return what FFmpeg returns
    // for an invalid time base too. The large timestamps overflow 64 bits once multiplied by
    // 1'000'000, so a plain multiply and divide would not pass.
    const AVRational timeBases[] = {{1, 90000}, {1, 1000}, {1001, 30000}, {1, 3},   {3, 2},
                                    {0, 1},     {1, 0},    {1, -5},       {-1, 25}, {INT32_MAX, 1}};
    for (const std::int64_t timestamp : timestamps) {
        for (const AVRational timeBase : timeBases) {
            EXPECT_EQ(utils::to_microseconds(timestamp, timeBase),
                      av_rescale_q(timestamp, timeBase, AVRational{1, 1'000'000}))
                << timestamp << " in " << timeBase.num << "/" << timeBase.den;
        }
    }
}

TEST(PlayerFigures, ErrorTextsCarryFfmpegsDescriptionOrTheCode) {
    EXPECT_EQ(playerErrorText("Failed to read frame", AVERROR_EOF),
              "Failed to read frame: End of file");
    // FFmpeg has no description for this code, so the text must carry the number itself, in
    // decimal.
    const int unknown = -0x7a7a7a7a;
    EXPECT_EQ(playerErrorText("Failed to open codec", unknown),
              "Failed to open codec: unknown error (" + std::to_string(unknown) + ")");
}

TEST(PlayerFigures, NameAndVersionOfTheLinkedLibraries) {
    EXPECT_EQ(playerName(), "ffmpeg");
    // The headers this test was built with belong to the libraries it runs with.
    const std::string expected = std::string(LIBAVCODEC_IDENT) + ";" + LIBAVFORMAT_IDENT + ";" +
                                 LIBAVUTIL_IDENT + ";" + LIBSWRESAMPLE_IDENT + ";" +
                                 LIBSWSCALE_IDENT;
    // The order and the semicolons are part of the expected text. The IDENT macros are fixed when
    // the test is compiled, so headers and libraries of different FFmpeg versions make this fail.
    EXPECT_EQ(playerVersion(), expected);
}

}  // namespace
}  // namespace test_manager::stream
