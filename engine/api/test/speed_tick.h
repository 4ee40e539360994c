// The 100 ms sampling tick of a download or upload phase: how the speed test
// turns its connections' byte counters into the phase's averages, samples and
// peak, and each server's share of them.
//
//   PhaseClock           places each tick in the phase's time (slow start or
//                        regular period, durations, time progress); one per
//                        phase, advanced once per tick
//   record_tick          writes one tick into an account: the phase record or
//                        one of its per-server entries
//   bitrate_of, moving_bitrate, peak_window, window_bitrate, size_progress
//                        the formulas those two are built from
//
// Bit rates are bytes × 8000 / ms (bit/s); an empty interval gives 0 instead
// of dividing by zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/api/test/test_server_stats_data.h"
#include "engine/api/test/test_speed_phases_data.h"
#include "engine/api/test/test_speed_samples_data.h"

namespace zelto::pimpl {

// How many earlier samples a sample's moving bit rate spans, at most.
inline constexpr std::size_t kMovingBitrateSpan = 20;

double bitrate_of(std::uint64_t bytes, std::uint64_t milliseconds);

// Bit rate of a new sample (bytes over duration ms) together with the last
// kMovingBitrateSpan samples of `earlier` (fewer when the list is shorter).
double moving_bitrate(const std::vector<TestBitrateSample>& earlier, std::uint64_t bytes,
                      std::uint32_t duration);

// Samples in the peak window: max(1, whole part of duration × 30 / 100 / 100)
// for the configured duration in ms (15 for 5000 ms, 3 for 1000 ms).
std::size_t peak_window(std::uint32_t configured_duration);

// Bit rate of the regular (not slow-start) samples among the last `window`
// of `samples`; empty while the list holds fewer than `window` samples or
// when none of them is regular.
std::optional<double> window_bitrate(const std::vector<TestBitrateSample>& samples,
                                     std::size_t window);

// Percent of the file received, at most 100; 0 without a file size (the
// duration mode).
double size_progress(std::uint64_t received, std::uint64_t file_size);

// A phase's configured periods, in ms.
struct TickSettings {
    std::uint32_t slowStartPeriod = 0;
    std::uint32_t duration = 0;
};

// One tick's place in its phase's time, shared by the phase and its servers.
struct TickTime {
    std::uint32_t elapsed = 0;   // ms since sampling began
    std::uint32_t interval = 0;  // ms since the previous tick (the first: since sampling began)
    bool slowStart = false;      // elapsed does not exceed the slow-start period
    // The phase's slowStartDuration and duration after this tick.
    std::uint32_t slowStartDuration = 0;
    std::uint32_t duration = 0;
    // ms that the regular period's average divides by: since the tick before
    // the first regular tick (since sampling began when the first tick is
    // regular); 0 in slow start.
    std::uint32_t regularSpan = 0;
    double timeProgressExcludingSlowStart = 0;
    double timeProgressIncludingSlowStart = 0;
};

class PhaseClock {
public:
    explicit PhaseClock(TickSettings settings);

    // The tick taken `elapsed` ms after sampling began. Ticks come in order;
    // an elapsed below the previous tick's counts as that tick's.
    TickTime tick(std::uint32_t elapsed);

private:
    TickSettings settings_;
    std::optional<std::uint32_t> first_sample_;  // elapsed of the first tick
    std::uint32_t previous_tick_ = 0;            // elapsed of the last tick (0: sampling began)
    std::optional<std::uint32_t> regular_from_;  // where regularSpan counts from
    std::uint32_t slow_start_duration_ = 0;
};

// Writes one tick into an account: its bytesTransferred grows to
// `counter_total` (the sum of the byte counters of its connections), its
// averages are recomputed, a sample is appended and its peak updated over
// `window` samples. The phase records also take the tick's slowStartDuration
// and duration. The regular period's bytes are those of the account's samples
// outside slow start. Returns the tick's bytes (what the run's
// globalBytesTransferred grows by, for a phase).
std::uint64_t record_tick(TestSpeedDownload& phase, const TickTime& time,
                          std::uint64_t counter_total, double size_progress, std::size_t window);
std::uint64_t record_tick(TestSpeedUpload& phase, const TickTime& time, std::uint64_t counter_total,
                          double size_progress, std::size_t window);
std::uint64_t record_tick(TestServerBitrateStats& server, const TickTime& time,
                          std::uint64_t counter_total, double size_progress, std::size_t window);

}  // namespace zelto::pimpl
