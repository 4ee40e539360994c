// The console's view container: the size it asks for, what it counts, and its
// single release.
#include "examples/console/frame_counter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using console::FrameCounter;

// Builds views that write to a string stream and checks the RGB24 format and size they request,
// then pushes frames at one view and reads its counters and its report after release.
TEST(FrameCounter, AsksForRgb24OfTheGivenSizeOrHd720WhenTheHostChooses) {
    struct Case {
        unsigned width, height;
        std::uint32_t expected_width, expected_height;
    };
    // One zero dimension discards the other too: 640x0 asks for 1280x720, not 640x720.
    const Case cases[] = {
        {0, 0, 1280, 720},
        {0, 480, 1280, 720},
        {640, 0, 1280, 720},
        {640, 360, 640, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::ostringstream out;
        FrameCounter view("browse", c.width, c.height, out);
        const auto config = view.imageConfig();
        EXPECT_EQ(config.pixelFormat, 0u);
        EXPECT_EQ(config.width, c.expected_width);
        EXPECT_EQ(config.height, c.expected_height);
        EXPECT_EQ(view.frame_bytes(), std::size_t{c.expected_width} * c.expected_height * 3);
    }
    std::ostringstream out;
    // 1280 * 720 * 3 bytes gives 2,764,800, checked as a literal beside the computed sizes above.
    EXPECT_EQ(FrameCounter("browse", 0, 0, out).frame_bytes(), 2'764'800u);
}

TEST(FrameCounter, CountsFramesOfItsSizeApartFromOthersAndReportsOnceOnRelease) {
    std::ostringstream out;
    FrameCounter view("stream", 4, 2, out);
    const std::vector<std::uint8_t> fitting(4 * 2 * 3, 0x7f);
    // Four bytes per pixel make 32 bytes where the 4x2 view expects 24, so this frame and the
    // empty one below are the two misfits.
    const std::vector<std::uint8_t> bgra(4 * 2 * 4, 0x7f);
    view.pushFrame(fitting);
    view.pushFrame(bgra);
    view.pushFrame(fitting);
    view.pushFrame({});
    EXPECT_EQ(view.frames(), 2u);
    EXPECT_EQ(view.misfits(), 2u);
    EXPECT_TRUE(out.str().empty());

    view.release();
    view.pushFrame(fitting);  // after release: not the engine's to send, not counted
    // A second release must add nothing: the exact comparison of the text below would fail on a
    // repeated line.
    view.release();
    EXPECT_TRUE(view.released());
    EXPECT_EQ(view.frames(), 2u);
    EXPECT_EQ(out.str(), "stream view 4x2: 2 frames, 2 of another size\n");
}

}  // namespace
