// The stand-ins of the chain's steps that are not built yet, named after the
// classes they stand for. Each keeps the id, events and constructor of its
// class and follows the class's success path:
//
//   preparation, ISP API and metadata steps   their successor (39: step 40,
//                                             as without an ISP API test)
//   speed measuring steps                     the next step of their phase
//   browse steps                              19 marks the browse part not
//                                             run, then 20, 21
//   stream steps                              25 goes to 32, which marks the
//                                             stream part not run, then 34, 35
#pragma once

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/pending/pending_step.h"

namespace test_manager::step::pending {

using step_manager::StepInfo;
using test::TestPart;

inline constexpr StepInfo kConfigAnalysisStepInfo{
    1, TestPart::Preparation, event::compact_index(zelto::ZeltoEventTestConfigAnalysis),
    event::compact_index(zelto::ZeltoEventTestConfigAnalysisFreeze)};
using ConfigAnalysisStep = PendingChainedStep<kConfigAnalysisStepInfo>;

inline constexpr StepInfo kMetadataStartStepInfo{
    2, TestPart::Preparation, event::compact_index(zelto::ZeltoEventTestMetadataStart),
    step_manager::kNoEvent};
using MetadataStartStep = PendingChainedStep<kMetadataStartStepInfo>;

inline constexpr StepInfo kSpeedGetConfigStepInfo{
    3, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedGetConfig),
    event::compact_index(zelto::ZeltoEventTestSpeedGetConfigFreeze)};
using SpeedGetConfigStep = PendingChainedStep<kSpeedGetConfigStepInfo>;

inline constexpr StepInfo kDownloadTestInfo{
    5, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedDownloadConnect),
    event::compact_index(zelto::ZeltoEventTestSpeedDownloadConnectFreeze)};
template <bool FromFile>
using DownloadTest = PendingStep<kDownloadTestInfo, 6, TestPart::None, FromFile ? 1 : 0>;

inline constexpr StepInfo kSpeedDownloadStatsStepInfo{
    6, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedDownloadStats),
    event::compact_index(zelto::ZeltoEventTestSpeedDownloadStatsFreeze)};
using SpeedDownloadStatsStep = PendingStep<kSpeedDownloadStatsStepInfo, 7>;

inline constexpr StepInfo kSpeedUploadDataGenerationStepInfo{
    8, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedUploadDataGeneration),
    event::compact_index(zelto::ZeltoEventTestSpeedUploadDataGenerationFreeze)};
using SpeedUploadDataGenerationStep = PendingStep<kSpeedUploadDataGenerationStepInfo, 9>;

inline constexpr StepInfo kUploadTestInfo{
    9, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedUploadConnect),
    event::compact_index(zelto::ZeltoEventTestSpeedUploadConnectFreeze)};
template <bool FromFile>
using UploadTest = PendingStep<kUploadTestInfo, 10, TestPart::None, FromFile ? 1 : 0>;

inline constexpr StepInfo kSpeedUploadStatsStepInfo{
    10, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedUploadStats),
    event::compact_index(zelto::ZeltoEventTestSpeedUploadStatsFreeze)};
using SpeedUploadStatsStep = PendingStep<kSpeedUploadStatsStepInfo, 11>;

inline constexpr StepInfo kSpeedLatencyStartSampleStepInfo{
    12, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedLatencyStartSample),
    event::compact_index(zelto::ZeltoEventTestSpeedLatencyStartSampleFreeze)};
using SpeedLatencyStartSampleStep = PendingStep<kSpeedLatencyStartSampleStepInfo, 13>;

inline constexpr StepInfo kSpeedLatencyStatsStepInfo{
    13, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedLatencyStats),
    event::compact_index(zelto::ZeltoEventTestSpeedLatencyStatsFreeze)};
using SpeedLatencyStatsStep = PendingStep<kSpeedLatencyStatsStepInfo, 14>;

inline constexpr StepInfo kGetBrowseConfigStepInfo{
    16, TestPart::Browse, event::compact_index(zelto::ZeltoEventTestBrowseGetConfig),
    event::compact_index(zelto::ZeltoEventTestBrowseGetConfigFreeze)};
using GetBrowseConfigStep = PendingChainedStep<kGetBrowseConfigStepInfo>;

using FullTestGetBrowseConfigStep =
    PendingChainedStep<kGetBrowseConfigStepInfo, kSuccessor, TestPart::None, 1>;

inline constexpr StepInfo kBrowseUrlsStepInfo{
    19, TestPart::Browse, event::compact_index(zelto::ZeltoEventTestBrowseSetConfig),
    step_manager::kNoEvent};
using BrowseUrlsStep = PendingStep<kBrowseUrlsStepInfo, 20, TestPart::Browse>;

inline constexpr StepInfo kBrowseStatsStepInfo{
    20, TestPart::Browse, event::compact_index(zelto::ZeltoEventTestBrowseStats),
    event::compact_index(zelto::ZeltoEventTestBrowseStatsFreeze)};
using BrowseStatsStep = PendingStep<kBrowseStatsStepInfo, 21>;

inline constexpr StepInfo kGetStreamConfigStepInfo{
    22, TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamGetConfig),
    event::compact_index(zelto::ZeltoEventTestStreamGetConfigFreeze)};
using GetStreamConfigStep = PendingChainedStep<kGetStreamConfigStepInfo>;

using FullTestGetStreamConfigStep =
    PendingChainedStep<kGetStreamConfigStepInfo, kSuccessor, TestPart::None, 1>;

inline constexpr StepInfo kStreamSwitchStepInfo{25, TestPart::Stream, step_manager::kNoEvent,
                                                step_manager::kNoEvent};
using StreamSwitchStep = PendingStep<kStreamSwitchStepInfo, 32>;

inline constexpr StepInfo kStreamFetchStepInfo{
    26, TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamFetch),
    event::compact_index(zelto::ZeltoEventTestStreamFetchFreeze)};
using StreamFetchStep = PendingStep<kStreamFetchStepInfo, 27>;

inline constexpr StepInfo kStreamAnalyzeStepInfo{
    27, TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamAnalyze),
    event::compact_index(zelto::ZeltoEventTestStreamAnalyzeFreeze)};
using StreamAnalyzeStep = PendingStep<kStreamAnalyzeStepInfo, 32>;

inline constexpr StepInfo kStreamFetchMpdStepInfo{
    28, TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamFetchMpd),
    event::compact_index(zelto::ZeltoEventTestStreamFetchMpdFreeze)};
using StreamFetchMpdStep = PendingStep<kStreamFetchMpdStepInfo, 29>;

inline constexpr StepInfo kStreamAnalyzeMpdStepInfo{
    29, TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamAnalyzeMpd),
    event::compact_index(zelto::ZeltoEventTestStreamAnalyzeMpdFreeze)};
using StreamAnalyzeMpdStep = PendingStep<kStreamAnalyzeMpdStepInfo, 32>;

inline constexpr StepInfo kStreamFetchInjectionStepInfo{
    30, TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamFetch),
    event::compact_index(zelto::ZeltoEventTestStreamFetchFreeze)};
using StreamFetchInjectionStep = PendingStep<kStreamFetchInjectionStepInfo, 32>;

inline constexpr StepInfo kStreamSetConfigStepInfo{31, TestPart::Stream, step_manager::kNoEvent,
                                                   step_manager::kNoEvent};
using StreamSetConfigStep = PendingStep<kStreamSetConfigStepInfo, 34>;

inline constexpr StepInfo kStreamResolutionsStepInfo{
    32, TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamSetConfig),
    step_manager::kNoEvent};
using StreamResolutionsStep = PendingStep<kStreamResolutionsStepInfo, 34, TestPart::Stream>;

inline constexpr StepInfo kWebStreamStepInfo{33, TestPart::Stream,
                                             event::compact_index(zelto::ZeltoEventTestStreamFetch),
                                             step_manager::kNoEvent};
using WebStreamStep = PendingStep<kWebStreamStepInfo, 35>;

inline constexpr StepInfo kStreamStatsStepInfo{
    34, TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamStats),
    event::compact_index(zelto::ZeltoEventTestStreamStatsFreeze)};
using StreamStatsStep = PendingStep<kStreamStatsStepInfo, 35>;

inline constexpr StepInfo kMetadataEndStepInfo{
    37, TestPart::Closing, event::compact_index(zelto::ZeltoEventTestMetadataEnd),
    step_manager::kNoEvent};
using MetadataEndStep = PendingChainedStep<kMetadataEndStepInfo>;

inline constexpr StepInfo kIspApiEndStepInfo{
    38, TestPart::Closing, event::compact_index(zelto::ZeltoEventTestIspApiEnd),
    event::compact_index(zelto::ZeltoEventTestIspApiEndFreeze)};
using IspApiEndStep = PendingChainedStep<kIspApiEndStepInfo>;

inline constexpr StepInfo kIspApiEndSwitchStepInfo{39, TestPart::Closing, step_manager::kNoEvent,
                                                   step_manager::kNoEvent};
using IspApiEndSwitchStep = PendingChainedStep<kIspApiEndSwitchStepInfo, 40>;

template <step_manager::StepId Id>
inline constexpr StepInfo kIspApiStartInfo{
    Id, Id == 4 ? TestPart::Speed : (Id == 18 ? TestPart::Browse : TestPart::Stream),
    event::compact_index(zelto::ZeltoEventTestIspApiStart),
    event::compact_index(zelto::ZeltoEventTestIspApiStartFreeze)};
template <step_manager::StepId Id>
using IspApiStartStep = PendingChainedStep<kIspApiStartInfo<Id>>;

}  // namespace test_manager::step::pending
