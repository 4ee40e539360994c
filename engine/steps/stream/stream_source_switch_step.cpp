/*
 * Records how the video is handled, then picks the step that finds or plays its streams. Recording
 * comes first because each branch returns. The order of the tests matters: a video of the url
 * provider goes to the resolutions even when its mode is browser.
 */
#include "engine/steps/stream/stream_source_switch_step.h"

#include "engine/core/engine_data/engine_data.h"

namespace test_manager::step {

utils::async::Task<StreamSourceSwitchStep::Result> StreamSourceSwitchStep::run() {
    const test::StreamVideo& video = run_state().streamPlan.value().video;
    core::StreamDocumentValues& document = data().streamDocument;
    document.streamMode = static_cast<std::int32_t>(video.mode);
    document.streamFetchMode = static_cast<std::int32_t>(video.fetchMode);
    // Written without a web player too, so no earlier version stays in the document.
    document.injectionVersion = video.webPlayer ? video.webPlayer->version : std::string();

    if (video.provider == zelto::StreamProviderType::Url) {
        co_return step_manager::kStreamResolutionsStep;
    }
    if (video.mode == web_service::StreamMode::Browser) {
        co_return step_manager::kWebStreamStep;
    }
    if (video.fetchMode == web_service::StreamFetchMode::Browser) {
        co_return step_manager::kStreamAnalyzeStep;
    }
    co_return step_manager::kStreamFetchStep;
}

}  // namespace test_manager::step
