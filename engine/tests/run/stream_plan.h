// test::StreamPlan: what the stream configuration step leaves for the
// streaming test: the video to play (its address parsed, its page scripts or
// web player), the headers of its requests and the address family to use.
//
// How the later steps reach the streams:
//   provider url (4501)          the resolutions step, with no streams listed
//   mode 1 (browser player)      the web player step, with `webPlayer`
//   fetch mode 2 (browser)       the page is analysed in the browser, with `injections`
//   otherwise                    the page is fetched and its streams listed
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/stream_provider_type.h"
#include "engine/network/socket/address_family.h"
#include "engine/network/url/url.h"
#include "engine/tests/stream/stream_info.h"
#include "engine/web_service/messages/vocabularies.h"
#include "engine/web_service/replies/stream_config_reply.h"

namespace test {

// The web player page, with its base address parsed.
struct WebPlayer {
    std::string version;
    network::Url baseUrl;
    std::string html;
    std::string script;
    std::uint32_t maxInitMs = 0;
    std::string engineStorageScript;
};

struct StreamVideo {
    std::uint32_t id = 0;
    zelto::StreamProviderType provider = zelto::StreamProviderType::None;
    std::string code;
    network::Url url;
    web_service::StreamMode mode{};
    web_service::StreamFetchMode fetchMode{};
    // The page scripts of a browser-fetched video (empty otherwise).
    std::vector<web_service::Injection> injections;
    // Only for a video played in the browser player.
    std::optional<WebPlayer> webPlayer;
};

struct StreamPlan {
    StreamVideo video;
    std::map<std::string, std::string> requestHeaders;
    // From the configuration reply's IP version.
    utils::network::AddressFamily addressFamily = utils::network::AddressFamily::Any;

    // The streams by resolution, replaced as a whole by the fetch and analyze
    // steps; the set-config and resolutions steps add default entries for
    // resolutions it does not hold.
    test_manager::stream::StreamMap streams{};
    // The DASH manifest the video page named (fetch step); `hasManifest`
    // makes every sample's transport "dash".
    std::optional<network::Url> manifestUrl{};
    bool hasManifest = false;
    // The page script's own log and the browser console of the analyze step
    // or the web player.
    std::string jsLog{};
    std::string browserLog{};
};

}  // namespace test
