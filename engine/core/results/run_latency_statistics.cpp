// The latency figures of a run.
#include "engine/core/results/run_latency_statistics.h"

#include "engine/api/test/latency_statistics.h"

namespace test_manager::latency {

void computeStatistics(zelto::pimpl::Test& test, bool step_interrupted) {
    auto& phase = test.speed.value().latency.value();
    // Every sample lost is no 0 ms line: the average is the per-request
    // time-out, unless the phase was cut short.
    zelto::pimpl::record_latency_statistics(phase, test.config.speed.latency.samplesTimeout.value,
                                            step_interrupted);
}

}  // namespace test_manager::latency
