// The fixed facts of the streaming test's steps (their ids, part, start and
// freeze events) and the steps they lead to.
//
//   22 configuration -> 25 switch -> 26 page fetch -> 27 -> 28 manifest fetch -> 29 -> 32
//                                 -> 30 page analysis in the browser ------------------> 32
//                                 -> 33 web player
//                                 -> 32 resolutions (a plain stream address)
//   a stream search that failed -> 31 (every resolution skipped)
//   31, 32, 33 -> 34 stats -> 35 pause
#pragma once

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/step_info.h"

namespace test_manager::step {

using step_manager::StepId;

inline constexpr step_manager::StepInfo kStreamSourceSwitchInfo{
    step_manager::kStreamSourceSwitchStep, test::TestPart::Stream, step_manager::kNoEvent,
    step_manager::kNoEvent};
inline constexpr step_manager::StepInfo kStreamFetchInfo{
    step_manager::kStreamFetchStep, test::TestPart::Stream,
    event::compact_index(zelto::ZeltoEventTestStreamFetch),
    event::compact_index(zelto::ZeltoEventTestStreamFetchFreeze)};
inline constexpr step_manager::StepInfo kStreamAnalyzeReadyInfo{
    step_manager::kStreamAnalyzeReadyStep, test::TestPart::Stream,
    event::compact_index(zelto::ZeltoEventTestStreamAnalyze),
    event::compact_index(zelto::ZeltoEventTestStreamAnalyzeFreeze)};
inline constexpr step_manager::StepInfo kStreamFetchMpdInfo{
    step_manager::kStreamFetchMpdStep, test::TestPart::Stream,
    event::compact_index(zelto::ZeltoEventTestStreamFetchMpd),
    event::compact_index(zelto::ZeltoEventTestStreamFetchMpdFreeze)};
inline constexpr step_manager::StepInfo kStreamAnalyzeMpdReadyInfo{
    step_manager::kStreamAnalyzeMpdReadyStep, test::TestPart::Stream,
    event::compact_index(zelto::ZeltoEventTestStreamAnalyzeMpd),
    event::compact_index(zelto::ZeltoEventTestStreamAnalyzeMpdFreeze)};
inline constexpr step_manager::StepInfo kStreamAnalyzeInfo{
    step_manager::kStreamAnalyzeStep, test::TestPart::Stream,
    event::compact_index(zelto::ZeltoEventTestStreamFetch),
    event::compact_index(zelto::ZeltoEventTestStreamFetchFreeze)};
inline constexpr step_manager::StepInfo kStreamSetConfigInfo{
    step_manager::kStreamSetConfigStep, test::TestPart::Stream, step_manager::kNoEvent,
    step_manager::kNoEvent};
inline constexpr step_manager::StepInfo kStreamResolutionsInfo{
    step_manager::kStreamResolutionsStep, test::TestPart::Stream,
    event::compact_index(zelto::ZeltoEventTestStreamSetConfig), step_manager::kNoEvent};
inline constexpr step_manager::StepInfo kStreamStatsInfo{
    step_manager::kStreamStatsStep, test::TestPart::Stream,
    event::compact_index(zelto::ZeltoEventTestStreamStats),
    event::compact_index(zelto::ZeltoEventTestStreamStatsFreeze)};

}  // namespace test_manager::step
