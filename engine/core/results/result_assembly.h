// The last result (what Engine::lastResult shows) as a run prepares it: the
// live test record's outcome and parts, the engine's snapshots of the series
// (networks, locations, environments, device, application) and the run's dates.
#pragma once

#include <cstdint>
#include <string>

#include "engine/api/test_result/test_result_data.h"
#include "engine/core/engine_data/engine_data.h"

namespace core::results {

// When the run started and when its result is prepared, in system ticks
// (100 ns since 1970).
struct RunTimes {
    std::int64_t start = 0;
    std::int64_t now = 0;
};

// Replaces the engine's last result with one built from the live record and
// the engine data: dates in whole seconds, the elapsed time in milliseconds,
// the fields the run does not fill (id, key, score, share, statistics) at
// their defaults. Throws std::bad_optional_access without a live record.
// Returns the record in `data`.
zelto::pimpl::TestResult& build_result(EngineData& data, RunTimes times,
                                       const std::string& scenario_run_id);

}  // namespace core::results
