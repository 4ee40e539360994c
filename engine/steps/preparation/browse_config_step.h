// Step 16, the browsing test's configuration ("getBrowseConfig"): the pages
// to load and the time limits, merged into the running test's browse
// settings the host left automatic; the run state gets the list of pages.
//
// Two forms share the logic (MediaConfigStep): GetBrowseConfigStep, when the
// browsing test runs alone, also takes the reply's ISP API test (and goes on
// with step 18 when it has a start call); FullTestGetBrowseConfigStep, inside
// a full test, leaves that to the speed configuration.
//
//   "Status" DISABLED                                 step 17, no event
//   request not built, web-service error,
//   public address moved, a page that does not parse  35030, step 36
//   otherwise                                         35010, successor (or 18)
// Every check that can fail comes before the merge.
#pragma once

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/preparation/media_config_step.h"

namespace test_manager::step {

inline constexpr step_manager::StepInfo kGetBrowseConfigInfo{
    step_manager::kGetBrowseConfigStep, test::TestPart::Browse,
    event::compact_index(zelto::ZeltoEventTestBrowseGetConfig),
    event::compact_index(zelto::ZeltoEventTestBrowseGetConfigFreeze)};

// The browse call, its pages and their merge (browse_config_step.cpp).
struct BrowseConfigMedia;

template <bool WithIspApi>
using BrowseConfigStep = MediaConfigStep<kGetBrowseConfigInfo, BrowseConfigMedia, WithIspApi>;

class GetBrowseConfigStep final : public BrowseConfigStep<true> {
public:
    using MediaConfigStep::MediaConfigStep;
};

class FullTestGetBrowseConfigStep final : public BrowseConfigStep<false> {
public:
    using MediaConfigStep::MediaConfigStep;
};

extern template class MediaConfigStep<kGetBrowseConfigInfo, BrowseConfigMedia, true>;
extern template class MediaConfigStep<kGetBrowseConfigInfo, BrowseConfigMedia, false>;

}  // namespace test_manager::step
