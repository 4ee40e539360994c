// The ids of the steps of a test run: each step files itself under its id,
// and the chain and the steps name their successors with the same constants.
// The numbers are the system's own (logged, compared in tests): each is
// written here and nowhere else.
//
//   1 to 3     preparation and the speed configuration
//   4 to 15    speed test (4 its ISP API start call)
//   16 to 21   browsing test (18 its ISP API start call)
//   22 to 35   streaming test (24 its ISP API start call)
//   36 to 42   closing
#pragma once

#include "engine/steps/framework/step_id.h"

namespace step_manager {

inline constexpr StepId kConfigAnalysisStep = 1;
inline constexpr StepId kMetadataStartStep = 2;

inline constexpr StepId kSpeedGetConfigStep = 3;
inline constexpr StepId kSpeedIspApiStartStep = 4;
inline constexpr StepId kDownloadTestStep = 5;
inline constexpr StepId kSpeedDownloadStatsStep = 6;
inline constexpr StepId kSpeedDownloadPauseStep = 7;
inline constexpr StepId kSpeedUploadDataGenerationStep = 8;
inline constexpr StepId kUploadTestStep = 9;
inline constexpr StepId kSpeedUploadStatsStep = 10;
inline constexpr StepId kSpeedUploadPauseStep = 11;
inline constexpr StepId kSpeedLatencyStartSampleStep = 12;
inline constexpr StepId kSpeedLatencyStatsStep = 13;
inline constexpr StepId kSpeedLatencyPauseStep = 14;
inline constexpr StepId kSpeedEndStep = 15;

inline constexpr StepId kGetBrowseConfigStep = 16;
inline constexpr StepId kBrowseDisabledStep = 17;
inline constexpr StepId kBrowseIspApiStartStep = 18;
inline constexpr StepId kBrowseUrlsStep = 19;
inline constexpr StepId kBrowseStatsStep = 20;
inline constexpr StepId kBrowsePauseStep = 21;

inline constexpr StepId kGetStreamConfigStep = 22;
inline constexpr StepId kStreamDisabledStep = 23;
inline constexpr StepId kStreamIspApiStartStep = 24;
inline constexpr StepId kStreamSourceSwitchStep = 25;
inline constexpr StepId kStreamFetchStep = 26;
inline constexpr StepId kStreamAnalyzeReadyStep = 27;
inline constexpr StepId kStreamFetchMpdStep = 28;
inline constexpr StepId kStreamAnalyzeMpdReadyStep = 29;
inline constexpr StepId kStreamAnalyzeStep = 30;
inline constexpr StepId kStreamSetConfigStep = 31;
inline constexpr StepId kStreamResolutionsStep = 32;
inline constexpr StepId kWebStreamStep = 33;
inline constexpr StepId kStreamStatsStep = 34;
inline constexpr StepId kStreamPauseStep = 35;

inline constexpr StepId kMeasurementEndStep = 36;
inline constexpr StepId kMetadataEndStep = 37;
inline constexpr StepId kIspApiEndStep = 38;
inline constexpr StepId kIspApiEndSwitchStep = 39;
inline constexpr StepId kResultsPrepareStep = 40;
inline constexpr StepId kResultsSendStep = 41;
inline constexpr StepId kCheckForNextTestStep = 42;

// Where every interrupted or failed step sends the run: the closing steps
// follow it.
inline constexpr StepId kTestEndStep = kMeasurementEndStep;
// The first step of every run.
inline constexpr StepId kFirstStep = kConfigAnalysisStep;

}  // namespace step_manager
