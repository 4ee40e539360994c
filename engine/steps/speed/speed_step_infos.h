// The fixed facts (id, part of the run, start and freeze events) of the
// speed-test steps that measure: download, upload and latency.
#pragma once

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/step_info.h"

namespace test_manager::step {

using step_manager::StepInfo;
using test::TestPart;

// The fields go by position: step id, test part, start event, freeze event. Both events come from
// the same function, so a swapped pair would still compile. The object is a template argument of
// the step's base class and must stay a constant expression.
inline constexpr StepInfo kDownloadTestInfo{
    step_manager::kDownloadTestStep, TestPart::Speed,
    event::compact_index(zelto::ZeltoEventTestSpeedDownloadConnect),
    event::compact_index(zelto::ZeltoEventTestSpeedDownloadConnectFreeze)};
// Its step stops the time-out at once and relies on the separate limit of the TCP statistics.
inline constexpr StepInfo kSpeedDownloadStatsInfo{
    step_manager::kSpeedDownloadStatsStep, TestPart::Speed,
    event::compact_index(zelto::ZeltoEventTestSpeedDownloadStats),
    event::compact_index(zelto::ZeltoEventTestSpeedDownloadStatsFreeze)};
// Its step leaves the time-out armed, so the freeze event stands for a payload that takes too long
// to make.
inline constexpr StepInfo kSpeedUploadDataGenerationInfo{
    step_manager::kSpeedUploadDataGenerationStep, TestPart::Speed,
    event::compact_index(zelto::ZeltoEventTestSpeedUploadDataGeneration),
    event::compact_index(zelto::ZeltoEventTestSpeedUploadDataGenerationFreeze)};
// Shared by the file and duration forms of UploadTest, which therefore have the same step id and
// events.
inline constexpr StepInfo kUploadTestInfo{
    step_manager::kUploadTestStep, TestPart::Speed,
    event::compact_index(zelto::ZeltoEventTestSpeedUploadConnect),
    event::compact_index(zelto::ZeltoEventTestSpeedUploadConnectFreeze)};
inline constexpr StepInfo kSpeedUploadStatsInfo{
    step_manager::kSpeedUploadStatsStep, TestPart::Speed,
    event::compact_index(zelto::ZeltoEventTestSpeedUploadStats),
    event::compact_index(zelto::ZeltoEventTestSpeedUploadStatsFreeze)};
inline constexpr StepInfo kSpeedLatencyStartSampleInfo{
    step_manager::kSpeedLatencyStartSampleStep, TestPart::Speed,
    event::compact_index(zelto::ZeltoEventTestSpeedLatencyStartSample),
    event::compact_index(zelto::ZeltoEventTestSpeedLatencyStartSampleFreeze)};
// Its step waits for nothing: it reads the samples, emits and returns.
inline constexpr StepInfo kSpeedLatencyStatsInfo{
    step_manager::kSpeedLatencyStatsStep, TestPart::Speed,
    event::compact_index(zelto::ZeltoEventTestSpeedLatencyStats),
    event::compact_index(zelto::ZeltoEventTestSpeedLatencyStatsFreeze)};

}  // namespace test_manager::step
