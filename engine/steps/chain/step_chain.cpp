// The chain of steps of a test run, built from the last step backwards.
#include "engine/steps/chain/step_chain.h"

#include "engine/api/test_config/test_config_data.h"
#include "engine/core/results/test_parts.h"
#include "engine/steps/browse/browse_stats_step.h"
#include "engine/steps/browse/browse_urls_step.h"
#include "engine/steps/chain/chain_builder.h"
#include "engine/steps/closing/check_for_next_test.h"
#include "engine/steps/closing/measurement_end_step.h"
#include "engine/steps/closing/results_prepare_step.h"
#include "engine/steps/closing/results_send_step.h"
#include "engine/steps/closing/speed_end_step.h"
#include "engine/steps/framework/run_inputs.h"
#include "engine/steps/isp_api/isp_api_end_switch_step.h"
#include "engine/steps/isp_api/isp_api_step.h"
#include "engine/steps/pauses/pause_step.h"
#include "engine/steps/pauses/test_disabled_step.h"
#include "engine/steps/preparation/browse_config_step.h"
#include "engine/steps/preparation/config_analysis_step.h"
#include "engine/steps/preparation/metadata_step.h"
#include "engine/steps/preparation/speed_get_config_step.h"
#include "engine/steps/preparation/stream_config_step.h"
#include "engine/steps/speed/download_test_step.h"
#include "engine/steps/speed/latency_steps.h"
#include "engine/steps/speed/transfer_stats_steps.h"
#include "engine/steps/speed/upload_steps.h"
#include "engine/steps/stream/stream_analyze_step.h"
#include "engine/steps/stream/stream_list_steps.h"
#include "engine/steps/stream/stream_ready_steps.h"
#include "engine/steps/stream/stream_resolutions_step.h"
#include "engine/steps/stream/stream_set_config_step.h"
#include "engine/steps/stream/stream_source_switch_step.h"
#include "engine/steps/stream/stream_stats_step.h"
#include "engine/steps/stream/web_stream_step.h"

namespace step_manager {

namespace {

using core::results::mask_has_any;
using namespace test_manager::step;

// The steps' own copies of the series' callbacks; an absent one stays empty.
test::ViewFactory copy_of(const test::ViewFactory* factory) {
    return factory != nullptr ? *factory : test::ViewFactory{};
}

std::function<void()> copy_of(const std::function<void()>* callback) {
    return callback != nullptr ? *callback : std::function<void()>{};
}

// Expects the closing steps to be filed already: the pause step takes the step filed last as its
// successor, which is MeasurementEndStep (36) when build_run_steps calls this. The block leaves
// its configuration step as previous(), so whatever is filed next leads into the streaming part
// through its configuration.
void add_stream_block(ChainBuilder& chain, const RunSetup& run, TestType configured,
                      const test::TestRunContext& context, const test::SeriesResultInfo& series) {
    web_service::WebServiceManager* web_service = run.services->webService;
    chain.add_chained<StreamPauseStep>();
    chain.add<StreamStatsStep>();
    // Chained to StreamStatsStep only because that was filed on the line before; a step filed
    // between the two would become the successor instead.
    chain.add_chained<StreamDisabledStep>(kDisabledTestWait);
    chain.add<StreamSetConfigStep>();
    chain.add<WebStreamStep>(copy_of(context.streamViewFactory));
    chain.add<StreamResolutionsStep>(copy_of(context.streamViewFactory));
    chain.add<StreamAnalyzeReadyStep>();
    chain.add<StreamAnalyzeMpdReadyStep>();
    chain.add<StreamFetchStep>(web_service);
    chain.add<StreamFetchMpdStep>(web_service);
    chain.add<StreamAnalyzeStep>();
    chain.add<StreamSourceSwitchStep>();
    // The configuration step leads either to the ISP API start step or straight
    // to the stream switch.
    const StepId stream_switch = chain.previous();
    // Only a test configured as Streaming gets its own ISP API start step here; any other type
    // whose mask includes streaming gets the full-test configuration step and no step 24.
    if (configured == TestType::Streaming) {
        chain.add_chained<IspApiStartStep<kStreamIspApiStartStep>>();
        // Takes the saved id and not previous(), which is the ISP API start step by now. Both
        // steps therefore have the stream switch as successor.
        chain.add_with<GetStreamConfigStep>(stream_switch, copy_of(run.refreshNetwork), web_service,
                                            series.skipResultsSend);
    } else {
        chain.add_with<FullTestGetStreamConfigStep>(stream_switch, copy_of(run.refreshNetwork),
                                                    web_service, series.skipResultsSend);
    }
}

void add_browse_block(ChainBuilder& chain, const RunSetup& run, TestType configured,
                      const test::TestRunContext& context, const test::SeriesResultInfo& series) {
    web_service::WebServiceManager* web_service = run.services->webService;
    // The successor depends on what was filed before: the stream configuration step (22) when the
    // mask has a streaming part, otherwise MeasurementEndStep (36).
    chain.add_chained<BrowsePauseStep>();
    chain.add<BrowseStatsStep>();
    chain.add_chained<BrowseDisabledStep>(kDisabledTestWait);
    chain.add<BrowseUrlsStep>(copy_of(context.browseViewFactory));
    // Saved before the ISP API start step can be filed, because filing it moves previous() from 19
    // to 18, and the configuration step must still get 19 as its successor.
    const StepId browse_urls = chain.previous();
    if (configured == TestType::Browse) {
        chain.add_chained<IspApiStartStep<kBrowseIspApiStartStep>>();
        chain.add_with<GetBrowseConfigStep>(browse_urls, copy_of(run.refreshNetwork), web_service,
                                            series.skipResultsSend);
    } else {
        chain.add_with<FullTestGetBrowseConfigStep>(browse_urls, copy_of(run.refreshNetwork),
                                                    web_service, series.skipResultsSend);
    }
}

// Files the latency, upload and download groups in that order, so they run as download, upload,
// latency. Each group is optional and starts with a chained pause step, which links it to
// whichever group or end step was filed before it; no group has to know which others are present.
void add_speed_block(ChainBuilder& chain, const RunSetup& run,
                     const test::SeriesResultInfo& series) {
    using namespace core::results;
    const std::uint32_t mask = run.testTypeMask;
    chain.add_chained<SpeedEndStep>();
    if (mask_has_any(mask, kMaskLatency)) {
        chain.add_chained<SpeedLatencyPauseStep>();
        chain.add<SpeedLatencyStatsStep>();
        chain.add<SpeedLatencyStartSampleStep>();
    }
    // Either bit selects the upload group, and the file variant wins when both are set, so just
    // one upload test is filed.
    if (mask_has_any(mask, kMaskUpload | kMaskUploadFile)) {
        chain.add_chained<SpeedUploadPauseStep>();
        chain.add<SpeedUploadStatsStep>();
        if (mask_has_any(mask, kMaskUploadFile)) {
            chain.add<UploadTest<true>>();
        } else {
            chain.add<UploadTest<false>>();
        }
        // Filed last because it runs first in the group. It is thus the step the download pause
        // leads to: 7 goes to 8 with upload selected, to 12 with only latency after it, and to 15
        // with neither.
        chain.add<SpeedUploadDataGenerationStep>();
    }
    if (mask_has_any(mask, kMaskDownload | kMaskDownloadFile)) {
        chain.add_chained<SpeedDownloadPauseStep>();
        chain.add<SpeedDownloadStatsStep>();
        if (mask_has_any(mask, kMaskDownloadFile)) {
            chain.add<DownloadTest<true>>();
        } else {
            chain.add<DownloadTest<false>>();
        }
    }
    // The configuration step leads either to the ISP API start step or straight
    // to the first measuring step.
    const StepId first_measuring = chain.previous();
    // Filed for every run with a speed part, unlike the browse and stream blocks, which file
    // theirs only for their own test type.
    chain.add_chained<IspApiStartStep<kSpeedIspApiStartStep>>();
    chain.add_with<SpeedGetConfigStep>(first_measuring, copy_of(run.refreshNetwork),
                                       run.services->webService, mask, series.skipResultsSend);
}

}  // namespace

// The order of the calls below is the run order reversed, and add_chained relies on it: moving a
// call changes the successors of its neighbours. `run.config` and `run.services` are dereferenced
// without a check, so both must be set.
void build_run_steps(const RunSetup& run, TestType nextType, bool lastRun,
                     const test::TestRunContext& context, const test::SeriesResultInfo& series) {
    using namespace core::results;
    const zelto::pimpl::TestConfig& config = *run.config;
    const TestType configured = config.type.value;
    const std::uint32_t mask = run.testTypeMask;
    ChainBuilder chain(run);

    chain.add<CheckForNextTest>(run.services->resultQueue, nextType, lastRun);
    if (!series.skipResultsSend) {
        chain.add<ResultsSendStep>(run.services->webService, run.services->resultQueue);
    }
    // Gets the same flag that decided whether step 41 was filed, so that this step and the chain
    // agree on whether there is an upload step to go to.
    chain.add<ResultsPrepareStep>(series.skipResultsSend, series.scenarioRunId);
    chain.add_with<IspApiEndStep>(kResultsPrepareStep);
    chain.add_chained<IspApiEndSwitchStep>();
    if (config.environmentMetadataEnd.value) {
        chain.add_chained<MetadataEndStep>(context.metadataLatch);
    }
    // Its successor is 37 when end metadata is asked for and 39 otherwise. MeasurementEndStep::run
    // compares the successor with 39 to keep a repeated execution from looping.
    chain.add_chained<MeasurementEndStep>();

    // A block that is not selected leaves previous() untouched, so the chain closes over the gap.
    // With speed and stream but no browse, SpeedEndStep gets 22 as its successor.
    if (mask_has_any(mask, kMaskStream)) {
        add_stream_block(chain, run, configured, context, series);
    }
    if (mask_has_any(mask, kMaskBrowse)) {
        add_browse_block(chain, run, configured, context, series);
    }
    if (mask_has_any(mask, kMaskSpeed)) {
        add_speed_block(chain, run, series);
    }

    if (config.environmentMetadataStart.value) {
        chain.add_chained<MetadataStartStep>(context.metadataLatch);
    }
    // Filed last and so run first. It leads to step 2 when start metadata is asked for, else to
    // the configuration step of the first selected part, or to 36 when no part is selected.
    chain.add_chained<ConfigAnalysisStep>(lastRun);
}

}  // namespace step_manager
