/*
 * Merges the service's reply into the browse configuration and returns the pages to visit. Timing
 * values go through assign_if_auto; then the automatic flag of the URL list decides whether the
 * reply's pages are written back into the configuration or the configured URLs are parsed into
 * pages.
 */
#include "engine/web_service/builders/browse_config_applier.h"

#include <cstdint>
#include <utility>

#include "engine/web_service/replies/server_values.h"

namespace web_service::builders {

namespace {

std::expected<std::vector<BrowsePage>, std::string> pages_from_urls(
    const std::vector<std::string>& urls) {
    std::vector<BrowsePage> pages;
    pages.reserve(urls.size());
    for (const auto& text : urls) {
        auto url = network::Url::parse(text);
        if (!url) {
            // One URL that fails to parse discards the whole list; the caller has already merged
            // the timing values by then.
            return std::unexpected(std::move(url.error()));
        }
        // The size before insertion serves as the index, so pages count from 0 in list order.
        pages.push_back({static_cast<std::int32_t>(pages.size()), std::move(*url)});
    }
    return pages;
}

}  // namespace

std::expected<std::vector<BrowsePage>, std::string> apply_browse_config(
    zelto::pimpl::TestConfigBrowse& config, const BrowseConfig& reply,
    const std::vector<BrowsePage>& reply_pages) {
    assign_if_auto(config.globalTimeout, reply.globalTimeout);
    assign_if_auto(config.urlTimeout, reply.pageTimeout);
    assign_if_auto(config.fcpTimeout, reply.fcpTimeout);
    assign_if_auto(config.idleTimeBeforeNextUrl, reply.waitBetweenTests);
    assign_if_auto(config.minTimeBetweenUrlsStarts, reply.minTimeBetweenUrlsStarts);

    if (!config.urls.automatic) {
        return pages_from_urls(config.urls.value);
    }
    auto& urls = config.urls.value;
    urls.clear();
    urls.reserve(reply_pages.size());
    for (const auto& page : reply_pages) {
        urls.push_back(page.url.text());
    }
    return reply_pages;
}

}  // namespace web_service::builders
