// Step 22, the streaming test's configuration ("getStreamConfig"): the video
// to play and the playing limits, merged into the running test's stream
// settings the host left automatic; the run state gets the stream plan.
//
// Two forms share the logic (MediaConfigStep): GetStreamConfigStep, when the
// streaming test runs alone, also takes the reply's ISP API test (and goes on
// with step 24 when it has a start call); FullTestGetStreamConfigStep, inside
// a full test, leaves that to the speed configuration.
//
//   "Status" DISABLED                                 step 23, no event
//   request not built, web-service error,
//   public address moved, a video that cannot play    36030, step 36
//   otherwise                                         36010, successor (or 24)
// Every check that can fail comes before the merge. Provider and code of the
// configuration always become the video's, whatever their Auto flags.
#pragma once

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/preparation/media_config_step.h"

namespace test_manager::step {

inline constexpr step_manager::StepInfo kGetStreamConfigInfo{
    step_manager::kGetStreamConfigStep, test::TestPart::Stream,
    event::compact_index(zelto::ZeltoEventTestStreamGetConfig),
    event::compact_index(zelto::ZeltoEventTestStreamGetConfigFreeze)};

// The stream call, its video and its merge (stream_config_step.cpp).
struct StreamConfigMedia;

template <bool WithIspApi>
using StreamConfigStep = MediaConfigStep<kGetStreamConfigInfo, StreamConfigMedia, WithIspApi>;

class GetStreamConfigStep final : public StreamConfigStep<true> {
public:
    using MediaConfigStep::MediaConfigStep;
};

class FullTestGetStreamConfigStep final : public StreamConfigStep<false> {
public:
    using MediaConfigStep::MediaConfigStep;
};

extern template class MediaConfigStep<kGetStreamConfigInfo, StreamConfigMedia, true>;
extern template class MediaConfigStep<kGetStreamConfigInfo, StreamConfigMedia, false>;

}  // namespace test_manager::step
