/*
 * Turns cumulative byte counters into the figures of one sampling tick. A snapshot adds up the
 * tasks' counters per server. From it, the methods derive the bytes gained since the previous
 * tick, a smoothed bitrate sample, running averages and a peak. The timing fields and inSlowStart
 * are only read here, so they must be current before a tick's figures are computed. In the
 * per-server path, rates come from wire bytes and size progress from content bytes.
 */
#include "engine/tests/speed/transfer/sampler_state.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace test_manager::common {

namespace {

constexpr std::size_t kBitrateWindow = 20;

}  // namespace

CounterSnapshot collectTaskStats(const TaskCounters& tasks) {
    CounterSnapshot snapshot;
    for (const auto& [server, counters] : tasks) {
        // Indexing creates the entry even when the server's task list is empty, so such a server
        // appears in the snapshot with zeros rather than being absent.
        CounterTotals& totals = snapshot[server];
        for (const TransferStats* stats : counters) {
            totals.wire += stats->wire.load();
            totals.content += stats->content.load();
        }
    }
    return snapshot;
}

CounterTotals sum_snapshot(const CounterSnapshot& snapshot) {
    CounterTotals totals;
    for (const auto& [server, values] : snapshot) {
        totals.wire += values.wire;
        totals.content += values.content;
    }
    return totals;
}

// For example, 1,250,000 bytes in 100 ms give 1,250,000 x 8000 / 100 = 100,000,000 bit/s.
double bit_rate(std::uint64_t bytes, std::uint64_t ms) {
    if (ms == 0) {
        return 0;
    }
    return static_cast<double>(bytes * 8000) / static_cast<double>(ms);
}

std::int32_t peak_window(std::uint32_t duration) {
    // A duration of 10000 gives 30 samples; 200 gives 0.6, which truncates to 0 and is raised to 1
    // so the window is never empty.
    const auto window = static_cast<std::int32_t>(duration * 30.0 / 100.0 / 100.0);
    return std::max(window, 1);
}

// Widens the slow-start period to 64 bits before adding, so the total cannot wrap at 32 bits.
// Servers that already have tasks start from zero averages, which makes their first delta the
// whole count so far.
SamplerFigures::SamplerFigures(std::uint32_t duration, std::uint16_t slow_start_period,
                               FileTestLimit limit, const TaskCounters& tasks)
    : duration(duration),
      slowStartPeriod(slow_start_period),
      totalTime(std::uint64_t{slow_start_period} + duration),
      peakWindow(peak_window(duration)),
      slowStartPending(slow_start_period > 0),
      fileLimit(limit) {
    for (const auto& entry : tasks) {
        serverAverages[entry.first] = SamplerAverages{};
    }
}

zelto::pimpl::TestBitrateSample SamplerFigures::buildSample(
    std::uint64_t bytes, CounterTotals totals, std::uint64_t tick_ms,
    const std::vector<zelto::pimpl::TestBitrateSample>& samples) const {
    zelto::pimpl::TestBitrateSample sample;
    if (!inSlowStart && duration > 0) {
        sample.timeProgressExcludingSlowStart =
            std::min(100.0, static_cast<double>(sinceRegularStart) * 100.0 / duration);
    }
    if (totalTime > 0) {
        sample.timeProgressIncludingSlowStart = std::min(
            100.0, static_cast<double>(sinceFirstSample) * 100.0 / static_cast<double>(totalTime));
    }
    // An empty file counts as fully transferred, which also avoids dividing by zero.
    if (fileLimit.computeSizeProgress) {
        sample.sizeProgressIncludingSlowStart =
            fileLimit.fileSize == 0 ? 100.0
                                    : std::min(100.0, static_cast<double>(totals.content) * 100.0 /
                                                          static_cast<double>(fileLimit.fileSize));
    }
    spdlog::info(
        "sample at {} TpESS : {} TpISS {}, SpISS {}, regular <- now {}, start <- now {}, bytes {}, "
        "bitrate {}",
        elapsed, sample.timeProgressExcludingSlowStart, sample.timeProgressIncludingSlowStart,
        sample.sizeProgressIncludingSlowStart, sinceRegularStart, sinceFirstSample, bytes,
        bit_rate(bytes, tick_ms));

    // Smooths the bitrate over the current tick plus up to 20 earlier samples. The current tick is
    // not in `samples` yet, so the sums start from its values. Clamping k keeps the start iterator
    // inside a short vector.
    const std::size_t k = std::min(kBitrateWindow, samples.size());
    std::uint64_t byte_sum = bytes;
    std::uint64_t time_sum = tick_ms;
    for (auto it = samples.end() - static_cast<std::ptrdiff_t>(k); it != samples.end(); ++it) {
        byte_sum += it->bytesTransferred;
        time_sum += it->duration;
    }
    // Dividing summed bytes by summed time weights each tick by its length, unlike a mean of the
    // single bitrates.
    sample.bitrate = bit_rate(byte_sum, time_sum);
    sample.slowStartPeriod = inSlowStart;
    sample.duration = static_cast<std::uint32_t>(tick_ms);
    sample.bytesTransferred = bytes;
    return sample;
}

// Totals are cumulative and replace the stored values, while regularBytes grows by deltas outside
// slow start only. Its average therefore divides by sinceLastSlowStartTick instead of elapsed.
void SamplerFigures::updateAverages(CounterTotals totals, std::uint64_t delta,
                                    SamplerAverages& into) const {
    into.wireBytes = totals.wire;
    into.contentBytes = totals.content;
    into.averageIncludingSlowStart = bit_rate(into.wireBytes, elapsed);
    if (!inSlowStart) {
        into.regularBytes += delta;
        into.averageExcludingSlowStart = bit_rate(into.regularBytes, sinceLastSlowStartTick);
    }
}

void SamplerFigures::updatePeak(double& peak,
                                const std::vector<zelto::pimpl::TestBitrateSample>& samples) const {
    const auto window = static_cast<std::size_t>(peakWindow);
    // No peak is reported until a full window of samples exists, so a short early burst cannot set
    // it.
    if (samples.size() < window) {
        return;
    }
    std::uint64_t bytes = 0;
    std::uint32_t ms = 0;
    for (auto it = samples.end() - static_cast<std::ptrdiff_t>(window); it != samples.end(); ++it) {
        // Slow-start samples fill places in the window but add nothing to the sums: with a window
        // of 30 and 10 of them, the rate covers the other 20. If all are skipped, ms stays 0 and
        // the peak is kept.
        if (it->slowStartPeriod) {
            continue;
        }
        bytes += it->bytesTransferred;
        ms += it->duration;
    }
    if (ms == 0) {
        return;
    }
    peak = std::max(peak, bit_rate(bytes, ms));
}

void SamplerFigures::updateServerStats(std::uint64_t tick_ms, const CounterSnapshot& snapshot,
                                       std::vector<zelto::pimpl::TestServerBitrateStats>& entries) {
    for (zelto::pimpl::TestServerBitrateStats& entry : entries) {
        const auto values = snapshot.find(entry.server.serverId);
        auto found = serverAverages.find(entry.server.serverId);
        if (found == serverAverages.end()) {
            // A server whose first task was added while the phase ran.
            if (values == snapshot.end()) {
                continue;
            }
            // Starting from zero averages makes the first delta include everything this server
            // moved before it was first seen.
            found = serverAverages.emplace(entry.server.serverId, SamplerAverages{}).first;
        }
        const CounterTotals totals = values == snapshot.end() ? CounterTotals{} : values->second;
        SamplerAverages& averages = found->second;
        // Must be taken before updateAverages, which overwrites wireBytes with the new total.
        const std::uint64_t delta = totals.wire - averages.wireBytes;
        updateAverages(totals, delta, averages);
        entry.bytesTransferred = averages.wireBytes;
        entry.averageIncludingSlowStart = averages.averageIncludingSlowStart;
        entry.averageExcludingSlowStart = averages.averageExcludingSlowStart;
        // The sample is built from the earlier samples and then appended, so updatePeak below
        // already sees this tick.
        entry.samples.push_back(buildSample(delta, totals, tick_ms, entry.samples));
        updatePeak(entry.peak, entry.samples);
    }
}

}  // namespace test_manager::common
