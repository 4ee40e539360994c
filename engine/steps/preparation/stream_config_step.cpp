#include "engine/steps/preparation/stream_config_step.h"

#include <spdlog/spdlog.h>

#include "engine/core/event_manager/event_manager.h"
#include "engine/steps/preparation/stream_selection.h"
#include "engine/system/isp_api/prepare_isp_api.h"
#include "engine/web_service/builders/config_request_builders.h"
#include "engine/web_service/client/web_service_manager.h"
#include "engine/web_service/replies/apply_server_config.h"

namespace test_manager::step {

namespace {

constexpr event::EventId kError = event::compact_index(zelto::ZeltoEventTestStreamGetConfigError);

}  // namespace

template <bool WithIspApi>
utils::async::Task<step_manager::BaseStep::Result> StreamConfigStep<WithIspApi>::run() {
    auto& log = *spdlog::default_logger_raw();
    zelto::pimpl::Test& test = data().test.value();
    const auto request =
        web_service::builders::make_stream_config_request(data(), test.config, skip_results_send_);
    if (!request) {
        log.error("getStreamConfig request error {}", request.error());
        events().emit(kError);
        co_return step_manager::kTestEndStep;
    }
    auto reply = co_await web_service_->request(*request, this, 0);
    if (!reply) {
        log.error("getStreamConfig error {}", reply.error().message);
        events().emit(kError);
        co_return step_manager::kTestEndStep;
    }
    if (public_address_changed(reply->ip)) {
        events().emit(kError);
        co_return step_manager::kTestEndStep;
    }
    if (reply->status == web_service::ConfigStatus::Disabled) {
        co_return kStreamDisabledStep;
    }

    web_service::StreamConfig& config = reply->streamConfig;
    auto video = select_stream_video(config.video);
    if (!video) {
        log.error("{}", video.error());
        events().emit(kError);
        co_return step_manager::kTestEndStep;
    }
    step_manager::StepId next = successor();
    if constexpr (WithIspApi) {
        const auto handed =
            hand_over_isp_api(reply->ispApi, reply->ipVersion, kStreamIspApiStartStep);
        if (!handed) {
            log.error("{}", handed.error());
            events().emit(kError);
            co_return step_manager::kTestEndStep;
        }
        next = *handed;
    }

    auto& settings = test.config.stream;
    web_service::apply_stream_config(config, settings);
    settings.provider.value = video->provider;
    settings.code.value = video->code;
    if (!test.stream) {
        test.stream.emplace();
    }
    test.stream->provider = video->provider;
    test.stream->code = video->code;
    test.stream->videoId = video->id;
    test.stream->ipDefaultStack = reply->ipVersion;

    run_state().streamPlan = test::StreamPlan{
        .video = std::move(*video),
        .requestHeaders = config.addHeaders,
        .addressFamily = isp_api::family_from_ip_version(reply->ipVersion),
    };
    events().emit(event::compact_index(zelto::ZeltoEventTestStreamGetConfigReady));
    co_return next;
}

template class StreamConfigStep<true>;
template class StreamConfigStep<false>;

}  // namespace test_manager::step
