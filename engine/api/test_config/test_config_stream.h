// zelto::TestConfigStream: the streaming test's settings: time-outs, pacing
// and play time of the resolutions, the performance limit under which the
// rest are skipped, and where the stream comes from. Held inside a TestConfig
// and reached as a view through its stream(); can also be built on its own.
// How settings, their Auto flags and setters behave:
// engine/api/test_config/test_config.h. Members common to all records:
// engine/api/record/record.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/api/export.h"
#include "engine/api/record/record.h"
#include "engine/api/stream_provider_type.h"

namespace zelto {

class ZELTO_EXPORT TestConfigStream : public Record<TestConfigStream> {
public:
    using Record::Record;

    // Time-out of fetching the stream in ms (default 30000).
    std::uint32_t fetchingTimeout() const;
    bool fetchingTimeoutAuto() const;
    void setFetchingTimeout(std::uint32_t value);
    void setFetchingTimeoutAuto(bool automatic);

    // Time allowed for a resolution to start playing in ms (default 10000).
    std::uint32_t preloadingTimeout() const;
    bool preloadingTimeoutAuto() const;
    void setPreloadingTimeout(std::uint32_t value);
    void setPreloadingTimeoutAuto(bool automatic);

    // Total stall time allowed while playing in ms (default 10000).
    std::uint32_t bufferingTimeout() const;
    bool bufferingTimeoutAuto() const;
    void setBufferingTimeout(std::uint32_t value);
    void setBufferingTimeoutAuto(bool automatic);

    // Pause after a resolution before the next in ms (default 500).
    std::uint32_t idleTimeBeforeNextResolution() const;
    bool idleTimeBeforeNextResolutionAuto() const;
    void setIdleTimeBeforeNextResolution(std::uint32_t value);
    void setIdleTimeBeforeNextResolutionAuto(bool automatic);

    // Least time between the starts of two resolutions in ms (default 0).
    std::uint32_t minTimeBetweenResolutionsStarts() const;
    bool minTimeBetweenResolutionsStartsAuto() const;
    void setMinTimeBetweenResolutionsStarts(std::uint32_t value);
    void setMinTimeBetweenResolutionsStartsAuto(bool automatic);

    // Play time per resolution in ms (default 10000).
    std::uint32_t durationLimit() const;
    bool durationLimitAuto() const;
    void setDurationLimit(std::uint32_t value);
    void setDurationLimitAuto(bool automatic);

    // Resolutions to play, in order (default none); the setter replaces the list.
    const std::vector<std::uint16_t>& resolutions() const;
    bool resolutionsAuto() const;
    void setResolutions(const std::vector<std::uint16_t>& value);
    void setResolutionsAuto(bool automatic);

    // Performance rate in percent under which the remaining resolutions are
    // skipped (default 50.0).
    double skipPerformanceLimit() const;
    bool skipPerformanceLimitAuto() const;
    void setSkipPerformanceLimit(double value);
    void setSkipPerformanceLimitAuto(bool automatic);

    // Source of the stream (default None).
    StreamProviderType provider() const;
    bool providerAuto() const;
    void setProvider(StreamProviderType value);
    void setProviderAuto(bool automatic);

    // The stream's code for its provider (default empty).
    const std::string& code() const;
    bool codeAuto() const;
    void setCode(const std::string& value);
    void setCodeAuto(bool automatic);
};

extern template class Record<TestConfigStream>;

}  // namespace zelto
