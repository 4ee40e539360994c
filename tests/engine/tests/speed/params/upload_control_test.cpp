/*
 * Checks how an upload adapts its part size and thread count while it runs. The control learns
 * connection times through onConnection and finished parts through adaptPartSize, which answers
 * with the next part size and the number of tasks to start. Fast parts raise the size and status
 * 413 lowers it; a high rate or slow connections raise the thread count, which lowers the size.
 * Time is passed in by the caller, so the tests need no waiting.
 */
#include "engine/tests/speed/params/upload_control.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

namespace test_manager::upload {
namespace {

using namespace std::chrono_literals;
using Clock = UploadControl::Clock;

constexpr int kOk = 200;
constexpr int kTooLarge = 413;

// A control whose clock the test moves by hand; every part is reported
// "later" than the last one so the 20 ms quiet time is behind it.
struct ControlFixture {
    explicit ControlFixture(UploadControl::Settings settings)
        : start(Clock::now()), control(settings, start) {}

    // Moves the clock before reporting, so even the first part is past the quiet time that begins
    // at construction.
    UploadControl::Decision part(int status, std::int64_t ms, std::uint64_t size) {
        now += 25ms;
        return control.adaptPartSize(status, ms, size, start + now);
    }

    // Must stay declared before control, which is built from it: members are initialized in
    // declaration order.
    Clock::time_point start;
    Clock::duration now{};
    UploadControl control;
};

test::UploadTuning tuning(std::uint64_t maxBlock, std::uint32_t maxThreads) {
    test::UploadTuning t;
    t.maxBlockSize = maxBlock;
    t.maxThreads = maxThreads;
    return t;
}

// 8 threads give 16384 / 8 = 2048. 9 threads give 1024, not 16384 / 9 = 1820, so this is no plain
// division, and 32 threads are held at 1024 instead of 512.
TEST(UploadPartSize, InitialSizeSharesSixteenKilobytesOverTheThreads) {
    struct Case {
        std::int64_t configured;
        std::uint32_t threads;
        std::uint64_t expected;
    };
    const std::vector<Case> cases = {
        {0, 1, 16384},       {0, 2, 8192},   {0, 8, 2048},  {0, 9, 1024},
        {0, 32, 1024},       {0, 255, 1024}, {0, 0, 16384},  // no threads counts as one
        {100000, 8, 100000}, {-5, 8, 2048},                  // a negative size is no fixed size
    };
    for (const auto& c : cases) {
        test::UploadTuning t;
        t.globalPartSize = c.configured;
        EXPECT_EQ(initialPartSize(t, c.threads), c.expected)
            << "configured " << c.configured << ", threads " << c.threads;
        const UploadControl control({t, c.threads, true}, Clock::now());
        EXPECT_EQ(control.globalPartSize(), c.expected);
        EXPECT_GE(control.threads(), 1);
    }
}

// Each returned size is used for the next part, so every report is of a full-size part. maxThreads
// 1 rules out thread doubling, which would halve the size.
TEST(UploadPartSize, FastPartsDoubleTheSizeUpToTheMaxBlockSize) {
    ControlFixture f({tuning(65536, 1), 1, true});
    // Connection times are in microseconds, part times in milliseconds: this is 10 ms.
    f.control.onConnection(10'000);
    ASSERT_EQ(f.control.globalPartSize(), 16384U);

    std::vector<std::uint64_t> sizes;
    std::uint64_t size = f.control.globalPartSize();
    for (int i = 0; i < 4; ++i) {
        size = f.part(kOk, 50, size).partSize;
        sizes.push_back(size);
    }
    EXPECT_EQ(sizes, (std::vector<std::uint64_t>{32768, 65536, 65536, 65536}));
}

// A report at exactly 20 ms is still ignored, even a 413 is ignored before that, and ignored
// reports do not restart the quiet time, or the one at 21 ms would change nothing.
TEST(UploadPartSize, NothingChangesDuringTheQuietTimeAfterAChange) {
    const auto start = Clock::now();
    UploadControl control({tuning(65536, 1), 1, true}, start);
    EXPECT_EQ(control.adaptPartSize(kOk, 10, 16384, start + 20ms).partSize, 16384U);
    EXPECT_EQ(control.adaptPartSize(kTooLarge, 10, 16384, start + 5ms).partSize, 16384U);
    EXPECT_EQ(control.adaptPartSize(kOk, 10, 16384, start + 21ms).partSize, 32768U);
}

TEST(UploadPartSize, ContentTooLargeHalvesTheSizeAndTheCeiling) {
    ControlFixture f({tuning(65536, 1), 1, true});
    f.control.onConnection(10'000);
    // Doubling starts from the reported part, not the current size: 2 * 32768 is 65536, where the
    // current 16384 would give 32768.
    EXPECT_EQ(f.part(kOk, 50, 32768).partSize, 65536U);
    EXPECT_EQ(f.part(kTooLarge, 50, 65536).partSize, 32768U);
    EXPECT_EQ(f.control.maxBlockSize(), 32768U);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.part(kOk, 10, 32768).partSize, 32768U);
    }
}

TEST(UploadPartSize, FullSizePartsAreMeasuredWithoutTheirConnectionSetUp) {
    // 150 ms less twice 30 ms of connect is a fast part; the same time on a
    // part smaller than the current size is slow and changes nothing.
    ControlFixture f({tuning(65536, 1), 1, false});
    f.control.onConnection(30'000);
    EXPECT_EQ(f.part(kOk, 150, 16384).partSize, 32768U);
    EXPECT_EQ(f.part(kOk, 150, 16384).partSize, 32768U);
}

// One start state, one reported part and the outcome. expectedNewTasks is the new count less the
// tasks already running: 32 - 8 = 24.
struct ThreadCase {
    const char* name;
    std::int64_t fixedPartSize;
    std::uint32_t maxThreads;
    std::uint32_t threads;
    bool threadsAuto;
    std::int64_t connectUs;  // < 0: no connection reported
    std::int64_t partMs;
    std::uint64_t partSize;
    std::uint32_t expectedThreads;
    std::uint32_t expectedNewTasks;
    std::uint64_t expectedPartSize;
};

// A rate above bitrateThreshold doubles the count once: 100000 bytes in 5 ms is 20000 per ms. At a
// low rate the connection time decides: 250 ms doubles twice, 8 to 32, and 450 ms three times, 8
// to 64, as the default connectionTimeThreshold is 3. The part size is halved even when the 255
// limit cuts a doubling short.
TEST(UploadThreads, SlowPartsAndSlowConnectionsDoubleTheThreads) {
    const std::vector<ThreadCase> cases = {
        // 4194304 bytes in 200 ms is 20971 bytes per ms, above 17000.
        {"high rate", 4194304, 32, 8, true, 0, 200, 4194304, 16, 8, 2097152},
        {"low rate, 250 ms connect", 0, 32, 8, true, 250'000, 700, 2048, 32, 24, 1024},
        {"connect doublings capped by threshold", 0, 255, 8, true, 450'000, 1000, 2048, 64, 56,
         1024},
        {"low rate, fast connect", 4194304, 32, 8, true, 50'000, 1000, 4194304, 8, 0, 4194304},
        {"max threads is the start count", 100000, 8, 8, true, 0, 5, 100000, 8, 0, 100000},
        {"max threads below the start count", 100000, 0, 8, true, 0, 5, 100000, 8, 0, 100000},
        {"user fixed the thread count", 100000, 32, 8, false, 0, 5, 100000, 8, 0, 100000},
        {"fixed part size halves on doubling", 100000, 32, 8, true, 0, 5, 100000, 16, 8, 50000},
        {"128 doubled under 255 stays 255", 100000, 255, 128, true, 0, 5, 100000, 255, 127, 50000},
        {"max threads above 255 counts as 255", 100000, 1000, 200, true, 0, 5, 100000, 255, 55,
         50000},
        {"no connection known yet", 0, 32, 8, true, -1, 1000, 2048, 8, 0, 2048},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::UploadTuning t = tuning(8 << 20, c.maxThreads);
        t.globalPartSize = c.fixedPartSize;
        ControlFixture f({t, c.threads, c.threadsAuto});
        // 0 is a real connection time, so a negative value marks "none". Without a report the
        // minimum stays at the int64 maximum, which must not pass for a slow connection.
        if (c.connectUs >= 0) {
            f.control.onConnection(c.connectUs);
        }
        f.control.openThreadCreation(c.threads, f.start);
        const auto decision = f.part(kOk, c.partMs, c.partSize);
        EXPECT_EQ(f.control.threads(), c.expectedThreads);
        EXPECT_EQ(decision.newTasks, c.expectedNewTasks);
        EXPECT_EQ(decision.partSize, c.expectedPartSize);
    }
}

// The maximum of 64 leaves room for exactly three doublings from 8, one each before opening, while
// open and after closing.
TEST(UploadThreads, TasksAreAskedForOnlyWhileCreationIsOpen) {
    test::UploadTuning t = tuning(8 << 20, 64);
    t.globalPartSize = 100000;
    ControlFixture f({t, 8, true});
    f.control.onConnection(0);

    // Closed: the count still doubles, nobody is asked to start tasks.
    EXPECT_EQ(f.part(kOk, 5, 100000).newTasks, 0U);
    EXPECT_EQ(f.control.threads(), 16);

    // Opened with the 8 tasks that run: the next doubling asks for the 24
    // missing ones, not only for the last 16.
    f.control.openThreadCreation(8, f.start + f.now);
    EXPECT_EQ(f.part(kOk, 5, 100000).newTasks, 24U);
    EXPECT_EQ(f.control.threads(), 32);

    f.control.closeThreadCreation();
    EXPECT_EQ(f.part(kOk, 5, 100000).newTasks, 0U);
    EXPECT_EQ(f.control.threads(), 64);
}

// The current size is halved, not the reported 300000: 3000 gives 1500, then 750 and 512 are both
// lifted to 1024. Threads keep doubling at that floor.
TEST(UploadThreads, DoublingHalvesThePartNotBelowOneKilobyte) {
    test::UploadTuning t = tuning(8 << 20, 255);
    t.globalPartSize = 3000;
    ControlFixture f({t, 1, true});
    f.control.onConnection(0);
    std::vector<std::uint64_t> sizes;
    for (int i = 0; i < 3; ++i) {
        sizes.push_back(f.part(kOk, 5, 300000).partSize);
    }
    EXPECT_EQ(sizes, (std::vector<std::uint64_t>{1500, 1024, 1024}));
    EXPECT_EQ(f.control.threads(), 8);
}

// 120'999 us is cut, not rounded, to 120 ms, and the later, longer report does not raise it.
TEST(UploadThreads, ConnectionTimeKeepsTheSmallestReport) {
    UploadControl control({tuning(65536, 8), 1, true}, Clock::now());
    EXPECT_EQ(control.minConnectionTimeMs(), std::numeric_limits<std::int64_t>::max());
    for (const std::int64_t us : {350'000, 120'999, 400'000}) {
        control.onConnection(us);
    }
    EXPECT_EQ(control.minConnectionTimeMs(), 120);
}

}  // namespace
}  // namespace test_manager::upload
