// Assembling the last result of a run.
#include "engine/core/results/result_assembly.h"

#include "engine/runtime/utils/time.h"

namespace core::results {

// The previous result is destroyed first, so references into it end here. If there is no live
// record, the throw leaves a default result in its place.
zelto::pimpl::TestResult& build_result(EngineData& data, RunTimes times,
                                       const std::string& scenario_run_id) {
    auto& result = data.lastResult.emplace();
    const auto& test = data.test.value();

    result.interrupted = test.interrupted;
    result.interruptEvent = test.interruptEvent;
    result.interruptStep = test.interruptStep;
    result.globalStatus = test.globalStatus;
    result.globalBytesTransferred = test.globalBytesTransferred;

    result.scenarioMetadata = data.info.scenarioMetadata;
    result.scenarioRunId = scenario_run_id;

    // Quotients truncate toward zero; a clock set back between start and now
    // wraps the elapsed time as the unsigned field holds it.
    result.dateStart = static_cast<std::uint64_t>(times.start / utils::kTicksPerSecond);
    result.dateEnd = static_cast<std::uint64_t>(times.now / utils::kTicksPerSecond);
    // With start 15,000,000 and now 39,999,999 ticks, the dates are seconds 1 and 3 while the
    // elapsed time is 2499 ms, so it cannot be derived from the dates. A clock set back by 1 ms
    // gives 4294967295.
    result.globalTimeElapsed =
        static_cast<std::uint32_t>((times.now - times.start) / utils::kTicksPerMillisecond);

    result.app = data.info.app;
    result.device = data.device;

    result.networkStart = data.networkStart;
    result.networkEnd = data.networkEnd;
    result.networkBest = data.networkBest;

    result.locationStart = data.locationStart;
    result.locationEnd = data.locationEnd;
    result.locationUser = data.locationUser;
    result.locationGeocoding = data.geocoding;

    result.environmentStart = data.environmentStart;
    result.environmentEnd = data.environmentEnd;

    // These are copies: figures such as those of computeStatistics must be in the live record
    // before this call to appear in the result. Parts the run's mask left out stay empty.
    result.speed = test.speed;
    result.browse = test.browse;
    result.stream = test.stream;
    result.ispApi = test.ispApi;
    result.config = test.config;
    return result;
}

}  // namespace core::results
