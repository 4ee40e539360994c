/*
 * Supplies the stream-specific half of the shared MediaConfigStep: the event and step ids, the
 * request, the choice of the video and the merge into the test. The reply passes through two of
 * these functions: select takes the video out of it and can refuse it, then apply writes the
 * reply's settings and that video into the test and the run state. Since select moves the page
 * scripts out of the reply, apply has to use the video it is handed.
 */
#include "engine/steps/preparation/stream_config_step.h"

#include <expected>
#include <string>

#include "engine/network/socket/address_family.h"
#include "engine/steps/preparation/stream_selection.h"
#include "engine/system/isp_api/prepare_isp_api.h"
#include "engine/web_service/builders/config_request_builders.h"
#include "engine/web_service/replies/apply_server_config.h"

namespace test_manager::step {

struct StreamConfigMedia {
    using Reply = web_service::get_stream_config::Response;

    static constexpr MediaConfigIds kIds{
        .call = "getStreamConfig",
        .error = event::compact_index(zelto::ZeltoEventTestStreamGetConfigError),
        .ready = event::compact_index(zelto::ZeltoEventTestStreamGetConfigReady),
        .disabled_step = step_manager::kStreamDisabledStep,
        .isp_api_start_step = step_manager::kStreamIspApiStartStep,
    };

    // The result document's stream values; the stream switch (step 25)
    // records the modes and the web player's version of the new video.
    static void clear_run_values(core::EngineData& data) { data.streamDocument = {}; }

    static auto make_request(const core::EngineData& data, const zelto::pimpl::TestConfig& config,
                             bool skip_results_send) {
        return web_service::builders::make_stream_config_request(data, config, skip_results_send);
    }

    // The video to play; its page scripts are moved out of the reply.
    static std::expected<test::StreamVideo, std::string> select(Reply& reply) {
        return select_stream_video(reply.streamConfig.video);
    }

    // Has no failing path: a video that cannot be played is already refused by select, so the test
    // is not left half merged.
    static std::expected<void, std::string> apply(zelto::pimpl::Test& test,
                                                  test::RunState& run_state, const Reply& reply,
                                                  test::StreamVideo video) {
        const web_service::StreamConfig& config = reply.streamConfig;
        auto& settings = test.config.stream;
        web_service::apply_stream_config(config, settings);
        // Written after the merge so that the video's provider and code replace whatever the merge
        // left there.
        settings.provider.value = video.provider;
        settings.code.value = video.code;
        // Created only when absent, so a stream part that exists keeps the fields not set below.
        if (!test.stream) {
            test.stream.emplace();
        }
        // These copies must stay above the plan, which moves `video` away.
        test.stream->provider = video.provider;
        test.stream->code = video.code;
        test.stream->videoId = video.id;
        test.stream->ipDefaultStack = reply.ipVersion;

        // Replaces the whole plan: fields not named here, such as the streams and logs of an
        // earlier run, return to their defaults.
        run_state.streamPlan = test::StreamPlan{
            .video = std::move(video),
            .requestHeaders = config.addHeaders,
            .addressFamily = utils::network::address_family_of_ip_version(reply.ipVersion),
        };
        return {};
    }
};

// The header declares both forms extern, so other files link to these two instantiations.
template class MediaConfigStep<kGetStreamConfigInfo, StreamConfigMedia, true>;
template class MediaConfigStep<kGetStreamConfigInfo, StreamConfigMedia, false>;

}  // namespace test_manager::step
