// The stand-ins of the chain's steps that are not built yet, named after the
// classes they stand for. Each keeps the id, events and constructor of its
// class and follows the class's success path:
//
//   stream steps                              25 goes to 32, which marks the
//                                             stream part not run, then 34, 35
#pragma once

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/pending/pending_step.h"

namespace test_manager::step::pending {

using step_manager::StepInfo;
using test::TestPart;

inline constexpr StepInfo kStreamSwitchStepInfo{25, TestPart::Stream, step_manager::kNoEvent,
                                                step_manager::kNoEvent};
using StreamSwitchStep = PendingStep<kStreamSwitchStepInfo, 32>;

// First of a pair: 26 yields 27, which yields 32. Neither names a NotRun part, so the stream
// status stays untouched until 32.
inline constexpr StepInfo kStreamFetchStepInfo{
    26, TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamFetch),
    event::compact_index(zelto::ZeltoEventTestStreamFetchFreeze)};
using StreamFetchStep = PendingStep<kStreamFetchStepInfo, 27>;

// Joins the common path at 32, as 25, 29 and 30 do.
inline constexpr StepInfo kStreamAnalyzeStepInfo{
    27, TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamAnalyze),
    event::compact_index(zelto::ZeltoEventTestStreamAnalyzeFreeze)};
using StreamAnalyzeStep = PendingStep<kStreamAnalyzeStepInfo, 32>;

// A second pair beside 26 and 27, with its own events: 28 yields 29, which yields 32.
inline constexpr StepInfo kStreamFetchMpdStepInfo{
    28, TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamFetchMpd),
    event::compact_index(zelto::ZeltoEventTestStreamFetchMpdFreeze)};
using StreamFetchMpdStep = PendingStep<kStreamFetchMpdStepInfo, 29>;

inline constexpr StepInfo kStreamAnalyzeMpdStepInfo{
    29, TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamAnalyzeMpd),
    event::compact_index(zelto::ZeltoEventTestStreamAnalyzeMpdFreeze)};
using StreamAnalyzeMpdStep = PendingStep<kStreamAnalyzeMpdStepInfo, 32>;

// Shares its start and freeze events with step 26, so only the id tells the two apart. It has no
// analysis step after it and yields 32 directly.
inline constexpr StepInfo kStreamFetchInjectionStepInfo{
    30, TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamFetch),
    event::compact_index(zelto::ZeltoEventTestStreamFetchFreeze)};
using StreamFetchInjectionStep = PendingStep<kStreamFetchInjectionStepInfo, 32>;

// Like 25, id 31 is not interruptible and has no events of its own. It yields 34, so this path
// does not pass through 32.
inline constexpr StepInfo kStreamSetConfigStepInfo{31, TestPart::Stream, step_manager::kNoEvent,
                                                   step_manager::kNoEvent};
using StreamSetConfigStep = PendingStep<kStreamSetConfigStepInfo, 34>;

inline constexpr StepInfo kStreamResolutionsStepInfo{
    32, TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamSetConfig),
    step_manager::kNoEvent};
using StreamResolutionsStep = PendingStep<kStreamResolutionsStepInfo, 34, TestPart::Stream>;

// Starts with the same event as 26 and 30 but has no freeze event, and goes past 34 straight to
// 35.
inline constexpr StepInfo kWebStreamStepInfo{33, TestPart::Stream,
                                             event::compact_index(zelto::ZeltoEventTestStreamFetch),
                                             step_manager::kNoEvent};
using WebStreamStep = PendingStep<kWebStreamStepInfo, 35>;

inline constexpr StepInfo kStreamStatsStepInfo{
    34, TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamStats),
    event::compact_index(zelto::ZeltoEventTestStreamStatsFreeze)};
using StreamStatsStep = PendingStep<kStreamStatsStepInfo, 35>;

}  // namespace test_manager::step::pending
