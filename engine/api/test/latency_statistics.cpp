// The latency phase's samples and statistics.
#include "engine/api/test/latency_statistics.h"

#include <algorithm>
#include <numeric>

namespace zelto::pimpl {

TestLatencySample latency_sample(std::size_t position, std::size_t configured,
                                 std::optional<std::uint64_t> microseconds) {
    TestLatencySample sample;
    sample.status = microseconds ? TestStatusOk : TestStatusTimeout;
    sample.progress = configured == 0
                          ? 100
                          : static_cast<double>(position) * 100 / static_cast<double>(configured);
    sample.latency = microseconds ? static_cast<double>(*microseconds) / 1000 : 0;
    return sample;
}

std::optional<LatencyFigures> latency_figures(const std::vector<TestLatencySample>& samples) {
    std::vector<double> answered;
    for (const auto& sample : samples) {
        if (sample.status == TestStatusOk) {
            answered.push_back(sample.latency);
        }
    }
    if (answered.empty()) {
        return std::nullopt;
    }
    const std::size_t count = answered.size();
    LatencyFigures figures;
    // Summed in sample order, before any reordering: floating-point sums
    // depend on the order of their terms.
    figures.average =
        std::accumulate(answered.begin(), answered.end(), 0.0) / static_cast<double>(count);
    const auto [lowest, highest] = std::minmax_element(answered.begin(), answered.end());
    figures.minimum = *lowest;
    figures.jitter = *highest - *lowest;
    // Only the middle is needed: select it, and for an even count take the
    // largest value below it as the other middle one.
    const auto middle = answered.begin() + static_cast<std::ptrdiff_t>(count / 2);
    std::nth_element(answered.begin(), middle, answered.end());
    figures.median = *middle;
    if (count % 2 == 0) {
        // std::midpoint, unlike (a + b) / 2, stays finite near the double limit.
        figures.median = std::midpoint(*std::max_element(answered.begin(), middle), *middle);
    }
    return figures;
}

void record_latency_statistics(TestSpeedLatency& phase, std::uint32_t samples_timeout,
                               bool interrupted) {
    const auto figures = latency_figures(phase.samples);
    if (!figures) {
        // Every request timed out: the average says "at least the time-out",
        // in the field's own unit.
        phase.average = interrupted ? 0 : static_cast<double>(samples_timeout);
        return;
    }
    phase.average = figures->average;
    phase.minimum = figures->minimum;
    phase.median = figures->median;
    phase.jitter = figures->jitter;
    if (!phase.serversStats.empty()) {
        auto& first = phase.serversStats.front();
        first.average = figures->average;
        first.minimum = figures->minimum;
        first.jitter = figures->jitter;
    }
}

}  // namespace zelto::pimpl
