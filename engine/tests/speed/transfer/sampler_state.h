// The throughput sampler's state and the figures one tick computes from the
// tasks' byte counters: the sample record, the running averages with and
// without the slow-start period, the peak over a sliding window, and the
// same figures per server.
//
// Rates are bits per second: bytes x 8000 / milliseconds. Times are whole
// milliseconds since the sample loop started. Engine loop only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/api/test/test_server_stats_data.h"
#include "engine/api/test/test_speed_samples_data.h"
#include "engine/tests/speed/transfer/transfer_stats.h"

namespace test_manager::common {

// The counters of a phase's tasks, grouped by server id. The runner keeps it
// current as tasks are added.
using TaskCounters = std::map<std::uint32_t, std::vector<const TransferStats*>>;

struct CounterTotals {
    std::uint64_t wire = 0;
    std::uint64_t content = 0;
};

struct SamplerAverages {
    std::uint64_t wireBytes = 0;
    std::uint64_t contentBytes = 0;
    std::uint64_t regularBytes = 0;
    double averageIncludingSlowStart = 0;
    double averageExcludingSlowStart = 0;
};

struct FileTestLimit {
    bool endOnFullContent = false;
    bool computeSizeProgress = false;
    std::uint64_t fileSize = 0;
};

// One tick's counter values, per server.
using CounterSnapshot = std::map<std::uint32_t, CounterTotals>;

CounterSnapshot collectTaskStats(const TaskCounters& tasks);
CounterTotals sum_snapshot(const CounterSnapshot& snapshot);

// bytes x 8000 / ms in double; 0 for no time.
double bit_rate(std::uint64_t bytes, std::uint64_t ms);

// The timing and the figures of one phase; the direction's record and
// settings stay with the sampler (sampler.h).
struct SamplerFigures {
    SamplerFigures(std::uint32_t duration, std::uint16_t slow_start_period, FileTestLimit limit,
                   const TaskCounters& tasks);

    std::uint32_t duration;
    std::uint16_t slowStartPeriod;
    std::uint64_t totalTime;
    std::int32_t peakWindow;
    bool inSlowStart = false;
    bool slowStartPending;
    std::uint64_t elapsed = 0;
    std::uint64_t sinceRegularStart = 0;
    std::uint64_t sinceLastSlowStartTick = 0;
    std::uint64_t sinceFirstSample = 0;
    SamplerAverages averages;
    std::map<std::uint32_t, SamplerAverages> serverAverages;
    FileTestLimit fileLimit;
    bool timeLimitReached = false;
    bool contentFullyTransferred = false;

    zelto::pimpl::TestBitrateSample buildSample(
        std::uint64_t bytes, CounterTotals totals, std::uint64_t tick_ms,
        const std::vector<zelto::pimpl::TestBitrateSample>& samples) const;
    void updateAverages(CounterTotals totals, std::uint64_t delta, SamplerAverages& into) const;
    void updatePeak(double& peak,
                    const std::vector<zelto::pimpl::TestBitrateSample>& samples) const;
    // Per-server figures for every entry whose server has tasks.
    void updateServerStats(std::uint64_t tick_ms, const CounterSnapshot& snapshot,
                           std::vector<zelto::pimpl::TestServerBitrateStats>& entries);
};

// The number of 100 ms samples in 30 % of `duration`, at least 1.
std::int32_t peak_window(std::uint32_t duration);

}  // namespace test_manager::common
