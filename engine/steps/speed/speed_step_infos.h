// The fixed facts (id, part of the run, start and freeze events) of the
// speed-test steps that measure: download 5 and 6, upload 8, 9 and 10,
// latency 12 and 13.
#pragma once

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/step_info.h"

namespace test_manager::step {

using step_manager::StepInfo;
using test::TestPart;

inline constexpr StepInfo kDownloadTestInfo{
    5, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedDownloadConnect),
    event::compact_index(zelto::ZeltoEventTestSpeedDownloadConnectFreeze)};
inline constexpr StepInfo kSpeedDownloadStatsInfo{
    6, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedDownloadStats),
    event::compact_index(zelto::ZeltoEventTestSpeedDownloadStatsFreeze)};
inline constexpr StepInfo kSpeedUploadDataGenerationInfo{
    8, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedUploadDataGeneration),
    event::compact_index(zelto::ZeltoEventTestSpeedUploadDataGenerationFreeze)};
inline constexpr StepInfo kUploadTestInfo{
    9, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedUploadConnect),
    event::compact_index(zelto::ZeltoEventTestSpeedUploadConnectFreeze)};
inline constexpr StepInfo kSpeedUploadStatsInfo{
    10, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedUploadStats),
    event::compact_index(zelto::ZeltoEventTestSpeedUploadStatsFreeze)};
inline constexpr StepInfo kSpeedLatencyStartSampleInfo{
    12, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedLatencyStartSample),
    event::compact_index(zelto::ZeltoEventTestSpeedLatencyStartSampleFreeze)};
inline constexpr StepInfo kSpeedLatencyStatsInfo{
    13, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedLatencyStats),
    event::compact_index(zelto::ZeltoEventTestSpeedLatencyStatsFreeze)};

}  // namespace test_manager::step
