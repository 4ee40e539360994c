// web_service::get_browse_config::Response: the reply to "getBrowseConfig",
// the pages and time limits of the browsing test. With "Status" DISABLED the
// browsing test does not run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/web_service/messages/vocabularies.h"
#include "engine/web_service/replies/isp_api.h"
#include "engine/web_service/replies/reply_record.h"

namespace web_service {

// One page of the browsing test. apply_browse_config passes on the url alone and drops the id.
struct TestUrl : ReplyRecord {
    std::uint32_t id = 0;
    std::string url;
};

// Pairs each JSON name with the member it fills. The type_identity tag carries the record type, so
// the overload is chosen without an object and can be found through the record's namespace.
constexpr auto reply_fields(std::type_identity<TestUrl>) {
    using R = TestUrl;
    return std::tuple{
        field("Id", &R::id),
        field("Url", &R::url),
    };
}

// Times in milliseconds.
struct BrowseConfig : ReplyRecord {
    std::uint32_t fcpTimeout = 0;
    std::uint32_t pageTimeout = 0;
    std::uint32_t globalTimeout = 0;
    std::uint32_t waitBetweenTests = 0;
    // Optional so that a reply without the member stays distinct from one that says 0.
    std::optional<std::uint32_t> minTimeBetweenUrlsStarts;
    // Order matters: the URLs reach the test settings in the order held here.
    std::vector<TestUrl> urls;
};

constexpr auto reply_fields(std::type_identity<BrowseConfig>) {
    using R = BrowseConfig;
    return std::tuple{
        field("FCPTimeout", &R::fcpTimeout),
        field("PageTimeout", &R::pageTimeout),
        field("GlobalTimeout", &R::globalTimeout),
        field("WaitBetweenTests", &R::waitBetweenTests),
        field("MinTimeBetweenUrlsStarts", &R::minTimeBetweenUrlsStarts),
        field("URLs", &R::urls),
    };
}

namespace get_browse_config {

struct Response : ReplyRecord {
    // The empty braces give position 0, which is Disabled, so a Response that has not been filled
    // does not look like permission to run the test.
    ConfigStatus status{};
    std::string dateTime;
    std::string ip;
    std::uint8_t ipVersion = 0;
    // A nested record with its own reply_fields above; held by value, it exists with zero limits
    // and no URLs before anything is read.
    BrowseConfig browseConfig;
    std::optional<IspApi> ispApi;
};

constexpr auto reply_fields(std::type_identity<Response>) {
    using R = Response;
    return std::tuple{
        field("Status", &R::status),
        field("DateTime", &R::dateTime),
        field("IP", &R::ip),
        field("IPVersion", &R::ipVersion),
        field("BrowseConfig", &R::browseConfig),
        field("IspApi", &R::ispApi),
    };
}

}  // namespace get_browse_config

}  // namespace web_service
