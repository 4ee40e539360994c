#include "engine/steps/preparation/browse_config_step.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <expected>
#include <string>
#include <vector>

#include "engine/core/event_manager/event_manager.h"
#include "engine/network/url/url.h"
#include "engine/web_service/builders/browse_config_applier.h"
#include "engine/web_service/builders/config_request_builders.h"
#include "engine/web_service/client/web_service_manager.h"

namespace test_manager::step {

namespace {

constexpr event::EventId kError = event::compact_index(zelto::ZeltoEventTestBrowseGetConfigError);

// The reply's pages with their addresses parsed; the first address that does
// not parse rejects the whole list.
std::expected<std::vector<web_service::BrowsePage>, std::string> parse_pages(
    const std::vector<web_service::TestUrl>& urls) {
    std::vector<web_service::BrowsePage> pages;
    pages.reserve(urls.size());
    for (const auto& entry : urls) {
        auto url = network::Url::parse(entry.url);
        if (!url) {
            return std::unexpected(fmt::format("failed to parse url {}", entry.url));
        }
        pages.push_back({static_cast<std::int32_t>(entry.id), std::move(*url)});
    }
    return pages;
}

}  // namespace

template <bool WithIspApi>
utils::async::Task<step_manager::BaseStep::Result> BrowseConfigStep<WithIspApi>::run() {
    auto& log = *spdlog::default_logger_raw();
    zelto::pimpl::Test& test = data().test.value();
    const auto request =
        web_service::builders::make_browse_config_request(data(), test.config, skip_results_send_);
    if (!request) {
        log.error("getBrowseConfig request error {}", request.error());
        events().emit(kError);
        co_return step_manager::kTestEndStep;
    }
    auto reply = co_await web_service_->request(*request, this, 0);
    if (!reply) {
        log.error("getBrowseConfig error {}", reply.error().message);
        events().emit(kError);
        co_return step_manager::kTestEndStep;
    }
    if (public_address_changed(reply->ip)) {
        events().emit(kError);
        co_return step_manager::kTestEndStep;
    }
    if (reply->status == web_service::ConfigStatus::Disabled) {
        co_return kBrowseDisabledStep;
    }

    auto pages = parse_pages(reply->browseConfig.urls);
    if (!pages) {
        log.error("{}", pages.error());
        events().emit(kError);
        co_return step_manager::kTestEndStep;
    }
    step_manager::StepId next = successor();
    if constexpr (WithIspApi) {
        const auto handed =
            hand_over_isp_api(reply->ispApi, reply->ipVersion, kBrowseIspApiStartStep);
        if (!handed) {
            log.error("{}", handed.error());
            events().emit(kError);
            co_return step_manager::kTestEndStep;
        }
        next = *handed;
    }

    auto run_pages =
        web_service::builders::apply_browse_config(test.config.browse, reply->browseConfig, *pages);
    if (!run_pages) {
        // A configured address that does not parse: the browsing test would
        // have nothing to load there.
        log.error("{}", run_pages.error());
        events().emit(kError);
        co_return step_manager::kTestEndStep;
    }
    run_state().browsePages = std::move(*run_pages);
    if (!test.browse) {
        test.browse.emplace();
    }
    test.browse->ipDefaultStack = reply->ipVersion;
    events().emit(event::compact_index(zelto::ZeltoEventTestBrowseGetConfigReady));
    co_return next;
}

template class BrowseConfigStep<true>;
template class BrowseConfigStep<false>;

}  // namespace test_manager::step
