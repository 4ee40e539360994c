// The latency phase's figures: how one request becomes a sample and how the
// answered samples become the phase's statistics when the phase ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/api/test/test_speed_phases_data.h"
#include "engine/api/test/test_speed_samples_data.h"

namespace zelto::pimpl {

// The sample of the request at `position` (from 1) of `configured` requests:
// answered after `microseconds` (ok, the latency in ms with its fraction), or
// not completed (time-out, latency 0).
TestLatencySample latency_sample(std::size_t position, std::size_t configured,
                                 std::optional<std::uint64_t> microseconds);

struct LatencyFigures {
    double average = 0;
    double minimum = 0;
    double median = 0;  // middle value, or the mean of the two middle ones
    double jitter = 0;  // highest less lowest
};

// Figures of the samples whose status is TestStatusOk; empty when none is.
std::optional<LatencyFigures> latency_figures(const std::vector<TestLatencySample>& samples);

// Writes the phase's statistics when it ends. With an answered sample: all
// four figures, copied (but the median) into the first per-server entry. With
// none: only the average, which is the configured per-request time-out in ms
// (`samples_timeout`), or 0 when the phase was interrupted.
void record_latency_statistics(TestSpeedLatency& phase, std::uint32_t samples_timeout,
                               bool interrupted);

}  // namespace zelto::pimpl
