// Frames lent to the listener: read from the child's buffers without a copy,
// given back with Done whichever thread releases them, mapped once per buffer;
// a region that is unsealed or too small is dropped and its buffer freed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "browser_fixture.h"

namespace {

using namespace headless_test;

// The fake child writes the frame's number into the first pixel, which lets a test tell which
// frame a buffer holds.
std::uint32_t first_pixel(const void* data) {
    std::uint32_t value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

class Frames : public BrowserTest {};

TEST_F(Frames, ReleasedOnOtherThreadsGoBackWithDoneAndTheirBuffersAreMappedOnce) {
    constexpr int kFrames = 7;  // more than the child's three buffers
    RecordingListener listener;
    std::vector<std::thread> releasers;
    std::vector<std::uint32_t> numbers;
    // The pixel is read before the release, because the child may refill the buffer as soon as it
    // has it back. With seven frames in three buffers, a later read could find another frame's
    // number.
    listener.when_frame = [&](const page_probe::Frame& frame, page_probe::Function<> release) {
        numbers.push_back(first_pixel(frame.data));
        // The thread holds its own copy of release, as the parameter is gone once this callback
        // returns.
        releasers.emplace_back([release] { release(); });
    };
    page_probe::Browser browser =
        launch("observe;frames 7 64x32;await-returns;log end", listener, {}, {64, 32});
    listener.browser = &browser;
    browser.run();
    // Joined before the first ASSERT, which could leave the test early: destroying a thread that
    // is still joinable ends the process.
    for (std::thread& releaser : releasers) {
        releaser.join();
    }

    ASSERT_EQ(listener.frames.size(), static_cast<std::size_t>(kFrames));
    // A set keeps each address once, so seven frames that share three mappings leave three
    // entries.
    std::set<const void*> mappings;
    for (int n = 0; n < kFrames; ++n) {
        EXPECT_EQ(numbers[n], static_cast<std::uint32_t>(n));
        EXPECT_EQ(listener.frames[n].timestamp, static_cast<double>(n));
        mappings.insert(listener.frames[n].data);
    }
    EXPECT_EQ(mappings.size(), 3u) << "one mapping per buffer, found again";
    // Each frame must be answered with "done". A "closed" line would mean that its callbacks
    // connection ended without Done.
    int done = 0;
    for (const std::string& log : listener.logs) {
        EXPECT_FALSE(log.starts_with("closed")) << log;
        done += log.starts_with("done") ? 1 : 0;
    }
    EXPECT_EQ(done, kFrames);
    EXPECT_TRUE(listener.logged("returned"));
}

TEST_F(Frames, AFrameThatIsNeverReleasedStaysReadableAndIsNotReturned) {
    RecordingListener listener;
    // An empty handler replaces the listener's default, which would release the frame at once.
    listener.when_frame = [](const page_probe::Frame&, page_probe::Function<>) {};
    page_probe::Browser browser =
        launch("observe;frames 1 32x16;log sent;serve", listener, {}, {32, 16});
    listener.browser = &browser;
    // The script ends in "serve" and never logs "end", so the run has to stop on "sent".
    listener.stop_on_log = "sent";
    browser.run();
    ASSERT_EQ(listener.frames.size(), 1u);
    // Read after run() has returned: the mapping stays valid while the frame is lent.
    EXPECT_EQ(first_pixel(listener.frames[0].data), 0u);
    EXPECT_FALSE(listener.logged("done 0"));
    EXPECT_FALSE(listener.logged("closed 0"));
    listener.frames[0].release();
}

TEST_F(Frames, ARegionThatIsUnsealedOrTooSmallIsDroppedAndItsBufferFreed) {
    // 32 * 16 pixels of 4 bytes are 2048 bytes.
    constexpr page_probe::ImageConfig kWindow{32, 16};  // 2048 bytes
    struct Case {
        const char* frame;
        bool lent;
        const char* error;  // null: none
    };
    // A region must hold both the frame's coded size and the configured window. 4096 bytes are
    // enough for the window but not for 64 * 32 * 4 = 8192. 512 bytes fit a 16x8 frame exactly but
    // are less than the window's 2048. 2047 is one byte short.
    const Case cases[] = {
        {"2048 32x16 sealed", true, nullptr},
        {"8192 64x32 sealed", true, nullptr},
        {"2048 32x16 unsealed", false, "Shared memory mapping failed."},
        {"2047 32x16 sealed", false, "Shared memory size was less than expected."},
        {"4096 64x32 sealed", false, "Shared memory size was less than expected."},
        {"512 16x8 sealed", false, "Shared memory size was less than expected."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        StderrCapture errors;
        RecordingListener listener;
        page_probe::Browser browser =
            launch(std::string("observe;raw-frame ") + c.frame + ";log end", listener, {}, kWindow);
        listener.browser = &browser;
        browser.run();
        EXPECT_EQ(listener.frames.size(), c.lent ? 1u : 0u);
        // A lent frame is released at once by the listener and comes back as "done". A dropped one
        // is never released; its callbacks connection closes instead, and the child learns from
        // that that the buffer is free.
        EXPECT_TRUE(listener.logged(c.lent ? "done raw" : "closed raw"));
        if (c.error != nullptr) {
            EXPECT_TRUE(errors.has(c.error)) << errors.text();
        } else {
            EXPECT_EQ(errors.text(), "");
        }
    }
}

TEST_F(Frames, TimestampsAreMillisecondsWithTheExtremesInfinite) {
    struct Case {
        std::int64_t microseconds;
        double milliseconds;
    };
    // Only the two exact extremes become infinite. One below the maximum is divided by 1000 like
    // any other value, giving about 9.22e15.
    const Case cases[] = {
        {1500, 1.5},
        {-2000, -2.0},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<double>::infinity()},
        {std::numeric_limits<std::int64_t>::min(), -std::numeric_limits<double>::infinity()},
        {std::numeric_limits<std::int64_t>::max() - 1, 9.223372036854776e15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.microseconds);
        RecordingListener listener;
        page_probe::Browser browser = launch(
            "observe;raw-frame 2048 32x16 sealed " + std::to_string(c.microseconds) + ";log end",
            listener, {}, {32, 16});
        listener.browser = &browser;
        browser.run();
        // Checked first because the next line reads element 0.
        ASSERT_EQ(listener.frames.size(), 1u);
        EXPECT_DOUBLE_EQ(listener.frames[0].timestamp, c.milliseconds);
    }
}

}  // namespace
