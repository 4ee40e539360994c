/*
 * Adjusts an upload's part size and thread count from the timing of each sent part. adaptPartSize
 * takes connection set-up time off the duration, then either resizes after a quick part or lets
 * considerMoreThreads decide on doubling the threads. onConnection supplies the set-up time
 * through an atomic, as it may run beside the other calls. While thread creation is open, growth
 * of the thread count is handed back as tasks to start; while it is closed, the counts can still
 * grow but no tasks are asked for.
 */
#include "engine/tests/speed/params/upload_control.h"

#include <algorithm>

#include "engine/runtime/logging/engine_loggers.h"

namespace test_manager::upload {

namespace {

constexpr std::uint8_t kMaxThreadCount = 255;
constexpr std::uint64_t kMinBlockSize = 1024;
constexpr std::int64_t kFastPartMs = 100;
constexpr std::int64_t kConnectStepMs = 100;
constexpr auto kQuietTime = std::chrono::milliseconds(20);
constexpr int kContentTooLarge = 413;
// The largest value marks that no connection was seen, so the first one reported is smaller and
// gets stored.
constexpr std::int64_t kNoConnection = std::numeric_limits<std::int64_t>::max();

// Clamps before narrowing, so 300 gives 255 and not 44, and 0 gives 1.
std::uint8_t clampThreads(std::uint64_t count) {
    return static_cast<std::uint8_t>(std::clamp<std::uint64_t>(count, 1, kMaxThreadCount));
}

}  // namespace

std::uint64_t initialPartSize(const test::UploadTuning& tuning, std::uint32_t threads) {
    if (tuning.globalPartSize > 0) {
        return static_cast<std::uint64_t>(tuning.globalPartSize);
    }
    // Integer division in KiB: 3 threads get 16 / 3 = 5, so 5120 bytes; 20 threads get 0, which is
    // raised to 1, so 1024.
    const std::uint32_t share = 16 / std::max<std::uint32_t>(threads, 1);
    return std::max<std::uint64_t>(share, 1) * 1024;
}

std::uint8_t effectiveMaxThreads(const test::UploadTuning& tuning, std::uint8_t startThreads) {
    return std::max(clampThreads(tuning.maxThreads), clampThreads(startThreads));
}

// threads_ must stay declared before maxThreads_ and globalPartSize_, since members are
// initialised in declaration order and both are worked out from it.
UploadControl::UploadControl(const Settings& settings, Clock::time_point now)
    : tuning_(settings.tuning),
      threadsAuto_(settings.threadsAuto),
      threads_(clampThreads(settings.threads)),
      maxThreads_(effectiveMaxThreads(settings.tuning, threads_)),
      globalPartSize_(initialPartSize(settings.tuning, threads_)),
      maxBlockSize_(settings.tuning.maxBlockSize),
      lastChange_(now) {}

void UploadControl::onConnection(std::int64_t connectTimeUs) {
    const std::int64_t ms = connectTimeUs / 1000;
    std::int64_t seen = minConnectionTimeMs_.load();
    // A failed exchange reloads `seen`, so the loop tries again only while this time is still the
    // smaller one.
    while (ms < seen && !minConnectionTimeMs_.compare_exchange_weak(seen, ms)) {
    }
}

void UploadControl::openThreadCreation(std::uint32_t createdTasks, Clock::time_point now) {
    creationOpen_ = true;
    createdTasks_ = createdTasks;
    lastChange_ = now;
}

void UploadControl::closeThreadCreation() {
    creationOpen_ = false;
}

UploadControl::Decision UploadControl::adaptPartSize(int status, std::int64_t durationMs,
                                                     std::uint64_t partSize,
                                                     Clock::time_point now) {
    // Until a task reports its connection there is no set-up time to take
    // off, and none to justify more threads.
    const std::int64_t seen = minConnectionTimeMs_.load();
    const std::int64_t connectMs = seen == kNoConnection ? 0 : std::max<std::int64_t>(seen, 0);

    // A full-size part also paid for its connection set-up; a smaller one was
    // cut by a later halving and is measured as it is.
    std::int64_t elapsed = durationMs;
    // With a 60 ms connection, a full-size part of 150 ms counts as 150 - 2 * 60 = 30 ms and so as
    // quick. The result may be negative, which counts as quick too.
    if (globalPartSize_ <= partSize) {
        elapsed -= 2 * connectMs;
    }

    Decision decision;
    // Resizing does not restart the quiet time; openThreadCreation does, and so does
    // considerMoreThreads while creation is open.
    if (now - lastChange_ > kQuietTime) {
        // With a fixed part size this branch is never taken, so even quick parts go on to the
        // thread decision.
        if (!fixedPartSize() && elapsed < kFastPartMs) {
            if (status == kContentTooLarge) {
                const std::uint64_t half = std::max<std::uint64_t>(partSize / 2, 1);
                globalPartSize_ = half;
                // Lowering the ceiling with the size stops the next quick part from growing back
                // to what the server has just refused.
                maxBlockSize_ = half;
                logging::loggers::upload()->info(
                    "content too large, reduced global part size = {}, old = {}", half, partSize);
            } else if (globalPartSize_ < maxBlockSize_) {
                // Doubles the size of the part that was sent, not the current global size, so
                // several 16384-byte parts coming back together raise it to 32768 once instead of
                // once each.
                globalPartSize_ = std::min(maxBlockSize_, 2 * partSize);
                logging::loggers::upload()->info("increased by {} global part size = {}, old = {}",
                                                 2, globalPartSize_, partSize);
            }
        } else if (threadsAuto_ && threads_ < maxThreads_) {
            decision.newTasks = considerMoreThreads(elapsed, connectMs, partSize, now);
        }
    }
    decision.partSize = globalPartSize_;
    return decision;
}

std::uint32_t UploadControl::considerMoreThreads(std::int64_t durationMs, std::int64_t connectMs,
                                                 std::uint64_t partSize, Clock::time_point now) {
    // Bytes per millisecond, rounded down: 2000000 bytes in 100 ms give 20000. A duration of 0 or
    // less gives 0, which avoids the division.
    const std::uint64_t rate =
        durationMs > 0 ? partSize / static_cast<std::uint64_t>(durationMs) : 0;
    const bool slowPart = durationMs > static_cast<std::int64_t>(tuning_.elapsedTimeThreshold);
    if (slowPart && rate > tuning_.bitrateThreshold) {
        doubleThreads();
    } else {
        // Each full 100 ms of connection time past the first millisecond buys
        // one doubling, at most the tuning's threshold of them.
        const std::int64_t steps = std::max<std::int64_t>((connectMs - 1) / kConnectStepMs, 0);
        // A 250 ms connection gives (250 - 1) / 100 = 2 steps; with a threshold of 3 that means
        // two doublings, so 4 threads become 16 if the maximum allows it.
        const std::int64_t count = std::min<std::int64_t>(tuning_.connectionTimeThreshold, steps);
        for (std::int64_t i = 0; i < count && threads_ < maxThreads_; ++i) {
            doubleThreads();
        }
    }

    if (!creationOpen_) {
        return 0;
    }
    lastChange_ = now;
    // Also keeps the unsigned subtraction below from wrapping when more tasks were started than
    // threads_ counts.
    if (threads_ <= createdTasks_) {
        return 0;
    }
    const std::uint32_t added = threads_ - createdTasks_;
    // Records the new tasks as started, so that they are asked for once: with 8 created and 16
    // wanted, this call returns 8 and the next one 0.
    createdTasks_ = threads_;
    return added;
}

void UploadControl::doubleThreads() {
    if (threads_ >= maxThreads_) {
        return;
    }
    // Computed wide and capped before narrowing, so 128 doubled under a cap
    // of 255 gives 255, not 0.
    threads_ = static_cast<std::uint8_t>(std::min<std::uint32_t>(2U * threads_, maxThreads_));
    // The ceiling becomes half the current size, but at least 1024: 65536 brings both down to
    // 32768, 1500 brings both to 1024, and a size of 512 stays while the ceiling is 1024.
    maxBlockSize_ = std::max(globalPartSize_ / 2, kMinBlockSize);
    globalPartSize_ = std::min(globalPartSize_, maxBlockSize_);
    logging::loggers::upload()->info(
        "doubling number of thread (max = {}), nb thread = {}, max block size = {}, global part "
        "size = {}",
        maxThreads_, threads_, maxBlockSize_, globalPartSize_);
}

}  // namespace test_manager::upload
