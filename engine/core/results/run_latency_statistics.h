// The latency figures of a run, computed into the live test record once its
// latency samples are taken: average, minimum, median and jitter of the
// answered samples, and the same figures but the median for the first server.
#pragma once

#include "engine/api/test/test_data.h"

namespace test_manager::latency {

// Writes the figures of the answered samples (status ok) into the live
// record's latency phase and its first per-server entry. With no answered
// sample the average is the configured per-request time-out (samplesTimeout,
// ms), or 0 when the step was interrupted; the other figures and the server
// statistics keep their values. Throws std::bad_optional_access when the
// record has no latency phase.
void computeStatistics(zelto::pimpl::Test& test, bool step_interrupted);

}  // namespace test_manager::latency
