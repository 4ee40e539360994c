// Frames from the browser to the host's view: the conversion of every pixel
// format, the size of what the view receives, and the hand-off through the
// fake child (every frame, in order, on the loop thread).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/tests/browse/browse_fixture.h"
#include "engine/tests/browse/browser/browser_session.h"
#include "engine/tests/browse/browser/frame_scaler.h"
#include "engine/tests/browse/browser/view_browser_listener.h"
#include "engine/tests/browse/recording_view.h"

namespace {

using utils::event_loop::ResumeReason;
using ImageConfig = zelto::ViewContainer::ImageConfig;

TEST(FrameScalerTest, EveryPixelFormatGetsTheBrowsersPixelsInItsOwnLayout) {
    struct Case {
        std::uint32_t format;
        std::vector<std::uint8_t> pixels;  // of the two source pixels below
    };
    // Source (B, G, R, A): (1, 2, 3, 4) and (5, 6, 7, 8).
    const Case cases[] = {
        {0, {3, 2, 1, 7, 6, 5}},        // RGB24
        {1, {3, 2, 1, 4, 7, 6, 5, 8}},  // RGBA
        {2, {1, 2, 3, 5, 6, 7}},        // BGR24
        {3, {1, 2, 3, 4, 5, 6, 7, 8}},  // BGRA
        {4, {4, 3, 2, 1, 8, 7, 6, 5}},  // ARGB
        {5, {4, 1, 2, 3, 8, 5, 6, 7}},  // ABGR
    };
    const std::uint8_t source[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const browser::FrameScaler scaler(ImageConfig{c.format, 2, 1});
        ASSERT_TRUE(scaler.valid());
        std::vector<std::uint8_t> out(scaler.bufferSize());
        scaler.convert(source, out.data());
        EXPECT_EQ(out, c.pixels);
    }
}

TEST(FrameScalerTest, AFrameIsPackedAtTheViewsSize) {
    struct Case {
        std::uint32_t format;
        std::size_t bytes;
        int stride;
    };
    const Case cases[] = {
        {0, 2'764'800, 3840}, {1, 3'686'400, 5120}, {2, 2'764'800, 3840},
        {3, 3'686'400, 5120}, {4, 3'686'400, 5120}, {5, 3'686'400, 5120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const browser::FrameScaler scaler(ImageConfig{c.format, 1280, 720});
        EXPECT_EQ(scaler.bufferSize(), c.bytes);
        EXPECT_EQ(scaler.destinationStride(), c.stride);
        EXPECT_EQ(scaler.sourceStride(), 5120);
    }
}

TEST(FrameScalerTest, AViewItCannotServeGetsNoConverter) {
    // A known format at a size past FFmpeg's bound, too.
    const ImageConfig cases[] = {
        {6, 1280, 720}, {0xFFFFFFFF, 64, 32}, {0, 0, 720}, {0, 1280, 0}, {0, 100000, 100000}};
    for (const ImageConfig& config : cases) {
        SCOPED_TRACE(testing::Message()
                     << config.pixelFormat << " " << config.width << "x" << config.height);
        const browser::FrameScaler scaler(config);
        EXPECT_FALSE(scaler.valid());
        EXPECT_EQ(scaler.bufferSize(), 0U);
    }
}

class FrameHandoffTest : public browse_test::BrowseTest {};

TEST_F(FrameHandoffTest, EveryFrameReachesTheViewInOrderOnTheLoopThread) {
    struct Case {
        ImageConfig view;
        int frames;
        std::size_t bytes;
    };
    const Case cases[] = {
        {{0, 64, 32}, 7, 64 * 32 * 3},
        {{0, 1280, 720}, 3, 2'764'800},
        {{3, 1280, 720}, 3, 3'686'400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view.pixelFormat << " " << c.view.width);
        auto env = script("observe;frames " + std::to_string(c.frames) + " " +
                          std::to_string(c.view.width) + "x" + std::to_string(c.view.height) +
                          " quiet;serve");
        zelto_test::RecordingView view(c.view);
        {
            const browser::FrameScaler scaler(view.imageConfig());
            browser::ViewBrowserListener listener(loop.delegate(), view, scaler, nullptr, nullptr);
            browser::BrowserSession session("http://page.example/", view.imageConfig(),
                                            browse_test::fake_shell(), listener, loop.delegate(),
                                            nullptr);
            ASSERT_EQ(finish(session.waitStarted()).value, ResumeReason::Ok);
            ASSERT_TRUE(loop.run_until([&] { return view.frames() == std::size_t(c.frames); }));
            finish(session.stop());
        }
        view.release();

        EXPECT_EQ(view.sizes, std::vector<std::size_t>(c.frames, c.bytes));
        // The child numbers its frames in pixel 0 (B holds the low byte); the
        // view's layout puts that byte third (RGB24) or first (BGRA).
        const std::size_t number_at = c.view.pixelFormat == 0 ? 2 : 0;
        for (int n = 0; n < c.frames; ++n) {
            EXPECT_EQ(view.heads[n][number_at], n);
        }
        EXPECT_FALSE(view.off_loop_thread);
        EXPECT_EQ(view.frames_after_release, 0);
    }
}

}  // namespace
