// test_manager::upload::UploadControl: the part size and thread count of a
// duration-mode upload phase, adapted after every sent part.
//
// Small parts that come back quickly double the part size (up to the max
// block size); a 413 reply halves it and lowers the ceiling with it. Parts
// that are slow while the rate is high, or a slow connection set-up, double
// the number of upload tasks up to the max threads, and every doubling halves
// the part size (not below 1024 bytes unless it already was).
//
// Locking: the control holds no lock of its own. The upload manager calls
// adaptPartSize, openThreadCreation and closeThreadCreation under its own
// lock; onConnection is the one call that may come from any thread at any
// time (the minimum connection time is atomic).
//
// Thread counts are 8-bit as the `threads` setting and result: they stay in
// 1..255 whatever the tuning or the settings say.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>

#include "engine/tests/run/run_state.h"

namespace test_manager::upload {

// The part size that new tasks start with: the tuning's global part size when
// it is set, else 16 KiB shared over the threads (16384 for 1 thread, 2048
// for 8, 1024 from 9 on). A thread count of 0 counts as 1.
std::uint64_t initialPartSize(const test::UploadTuning& tuning, std::uint32_t threads);

// The effective maximum thread count: the tuning's value kept within 1..255
// and never below the starting count.
std::uint8_t effectiveMaxThreads(const test::UploadTuning& tuning, std::uint8_t startThreads);

class UploadControl {
public:
    using Clock = std::chrono::steady_clock;

    struct Settings {
        test::UploadTuning tuning;
        std::uint32_t threads = 1;  // the upload `threads` setting; 0 counts as 1
        bool threadsAuto = true;    // false: the user fixed the count, never change it
    };

    // What the sending task does next.
    struct Decision {
        std::uint64_t partSize = 0;  // the size of the task's next part
        std::uint32_t newTasks = 0;  // tasks the manager must start now (on the engine loop)
    };

    // `now` starts the 20 ms quiet time after which parts may change things.
    UploadControl(const Settings& settings, Clock::time_point now);

    // Called after every sent part with its reply status, its duration in
    // milliseconds and its size. Returns the next part size and the number of
    // tasks to add. Tasks are only asked for while thread creation is open.
    Decision adaptPartSize(int status, std::int64_t durationMs, std::uint64_t partSize,
                           Clock::time_point now);

    // A task's connection came up after `connectTimeUs` microseconds; keeps
    // the smallest in milliseconds. Safe from any thread.
    void onConnection(std::int64_t connectTimeUs);

    // The runner's start: resets the quiet time and allows new tasks, counting
    // `createdTasks` as already started. closeThreadCreation ends that window.
    void openThreadCreation(std::uint32_t createdTasks, Clock::time_point now);
    void closeThreadCreation();
    bool threadCreationOpen() const { return creationOpen_; }
    // Whether the part size is fixed by the tuning (adaptation only halves
    // it when threads double).
    bool fixedPartSize() const { return tuning_.globalPartSize > 0; }

    std::uint8_t threads() const { return threads_; }
    std::uint8_t maxThreads() const { return maxThreads_; }
    std::uint64_t globalPartSize() const { return globalPartSize_; }
    std::uint64_t maxBlockSize() const { return maxBlockSize_; }
    // INT64_MAX until a connection was reported.
    std::int64_t minConnectionTimeMs() const { return minConnectionTimeMs_.load(); }

private:
    // Returns the number of tasks to add.
    std::uint32_t considerMoreThreads(std::int64_t durationMs, std::int64_t connectMs,
                                      std::uint64_t partSize, Clock::time_point now);
    void doubleThreads();

    test::UploadTuning tuning_;
    bool threadsAuto_;
    std::uint8_t threads_;
    std::uint8_t maxThreads_;
    std::uint64_t globalPartSize_;
    std::uint64_t maxBlockSize_;
    std::atomic<std::int64_t> minConnectionTimeMs_{std::numeric_limits<std::int64_t>::max()};
    Clock::time_point lastChange_;
    bool creationOpen_ = false;
    std::uint32_t createdTasks_ = 0;
};

}  // namespace test_manager::upload
