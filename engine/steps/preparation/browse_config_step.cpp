/*
 * Supplies the browse-specific pieces that MediaConfigStep is parameterised with: the ids, the
 * request, the reading of the reply and the merge. Data passes from the reply through select,
 * which builds a list of parsed pages and changes no state, to apply, which takes that list,
 * merges it into the test's browse settings and stores the resulting pages in the run state. Both
 * report failure as text in their return value and emit no event themselves.
 */
#include "engine/steps/preparation/browse_config_step.h"

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "engine/network/url/url.h"
#include "engine/web_service/builders/browse_config_applier.h"
#include "engine/web_service/builders/config_request_builders.h"

namespace test_manager::step {

// Has static members only and is passed as a template argument, so no object of it is needed.
struct BrowseConfigMedia {
    using Reply = web_service::get_browse_config::Response;
    using Pages = std::vector<web_service::BrowsePage>;

    static constexpr MediaConfigIds kIds{
        .call = "getBrowseConfig",
        .error = event::compact_index(zelto::ZeltoEventTestBrowseGetConfigError),
        .ready = event::compact_index(zelto::ZeltoEventTestBrowseGetConfigReady),
        .disabled_step = step_manager::kBrowseDisabledStep,
        .isp_api_start_step = step_manager::kBrowseIspApiStartStep,
    };

    static auto make_request(const core::EngineData& data, const zelto::pimpl::TestConfig& config,
                             bool skip_results_send) {
        return web_service::builders::make_browse_config_request(data, config, skip_results_send);
    }

    // The reply's pages with their addresses parsed; the first address that
    // does not parse rejects the whole list.
    static std::expected<Pages, std::string> select(const Reply& reply) {
        const auto& urls = reply.browseConfig.urls;
        Pages pages;
        pages.reserve(urls.size());
        for (const auto& entry : urls) {
            auto url = network::Url::parse(entry.url);
            if (!url) {
                // Pages parsed so far are dropped with the local list, so a caller gets either the
                // complete list or an error naming the address.
                return std::unexpected(fmt::format("failed to parse url {}", entry.url));
            }
            // Pages keep the order of the reply, and the id is narrowed to 32 bits.
            pages.push_back({static_cast<std::int32_t>(entry.id), std::move(*url)});
        }
        return pages;
    }

    // Error: a configured address that does not parse; the browsing test
    // would have nothing to load there.
    static std::expected<void, std::string> apply(zelto::pimpl::Test& test,
                                                  test::RunState& run_state, const Reply& reply,
                                                  Pages pages) {
        // The merge comes first because it can still fail; at that point the run state's pages and
        // test.browse have not been written here.
        auto run_pages = web_service::builders::apply_browse_config(test.config.browse,
                                                                    reply.browseConfig, pages);
        if (!run_pages) {
            return std::unexpected(std::move(run_pages.error()));
        }
        run_state.browsePages = std::move(*run_pages);
        // Created only when absent, so a browse part that already exists keeps its other fields.
        if (!test.browse) {
            test.browse.emplace();
        }
        test.browse->ipDefaultStack = reply.ipVersion;
        return {};
    }
};

// The header only declares BrowseConfigMedia and marks both forms extern, so they have to be
// instantiated here, below the full definition. Another value of the flag or another media type
// needs its own line.
template class MediaConfigStep<kGetBrowseConfigInfo, BrowseConfigMedia, true>;
template class MediaConfigStep<kGetBrowseConfigInfo, BrowseConfigMedia, false>;

}  // namespace test_manager::step
