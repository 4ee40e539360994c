// zelto::TestStream: the streaming part of a test (one video played at several
// resolutions); zelto::TestStreamSample: one resolution of it. The web player
// page reports both as record JSON, which fromJson and the record readers take.
// Members common to all records: engine/api/record/record.h (a view never
// extends the life of what it shows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/api/export.h"
#include "engine/api/record/record.h"
#include "engine/api/stream_provider_type.h"
#include "engine/api/test_status_type.h"

namespace zelto {

class ZELTO_EXPORT TestStreamSample : public Record<TestStreamSample> {
public:
    using Record::Record;

    // TestStatusNone while the resolution runs; then ok, aborted (1010),
    // time-out, error or skip.
    TestStatusType status() const;
    // (index + 1) × 100 / resolutions configured, set while it runs; 0 when skipped.
    double progress() const;
    const std::string& serverHost() const;  // host the stream is read from
    std::uint16_t resolution() const;       // the configured resolution measured
    std::uint16_t width() const;            // picture size of the chosen stream
    std::uint16_t height() const;
    std::uint8_t fps() const;
    const std::string& transport() const;  // "dash" or "direct"
    const std::string& codec() const;      // empty when the stream names none
    const std::string& codecId() const;
    const std::string& codecFeatures() const;  // empty when the stream names none
    std::uint32_t loadingTime() const;         // ms from the run's start to preloaded
    std::uint32_t bufferingTime() const;       // ms of playback stalls, summed
    std::uint16_t bufferingCount() const;      // playback stalls
    std::uint32_t playingTime() const;         // media ms played
    // 100 × min(1, time since playback started / time since the run started).
    double performanceRate() const;
    std::uint64_t bytesTransferred() const;  // bytes read for this resolution
};

class ZELTO_EXPORT TestStream : public Record<TestStream> {
public:
    using Record::Record;

    TestStatusType status() const;        // state of the streaming part
    std::uint8_t ipDefaultStack() const;  // IP version (4 or 6) per the web service
    // "ffmpeg" for the engine's own player, "chromium" for the web player page.
    const std::string& player() const;
    // The player's library versions joined with ";", or as the page reports it.
    const std::string& playerVersion() const;
    StreamProviderType provider() const;  // provider of the chosen video
    const std::string& code() const;      // the provider's code of that video
    std::uint32_t videoId() const;        // identifier of that video
    // (index × 100 + currentPlayingProgress) / resolutions while one plays; 100 at the end.
    double globalProgress() const;
    double currentPlayingProgress() const;  // percent of the play limit played
    double currentLoadingProgress() const;  // percent of the play limit loaded
    // During the pause between resolutions, the ms left (refreshed every 500 ms); else 0.
    std::uint32_t timeBeforeNextResolution() const;
    // Loading plus playing time of the resolutions that were run, ms.
    std::uint32_t timeElapsed() const;
    // Mean performance rate of the resolutions that were run; not a number
    // when none was run (null in JSON).
    double performanceRateAverage() const;
    std::uint64_t bytesTransferred() const;  // bytes read from the streams
    // One sample per configured resolution, in configured order; a new vector
    // of views on every call.
    std::vector<TestStreamSample> samples() const;
};

extern template class Record<TestStreamSample>;
extern template class Record<TestStream>;

}  // namespace zelto
