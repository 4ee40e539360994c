// The replies the local web service gives when a test scripted nothing: one
// plausible body per service, complete enough for the engine's reply records
// (every required key present, vocabulary words spelled as the service
// spells them). Pure functions: the peer supplies what changes per request.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelto_test::peers::web_service {

// One page of the browsing test ("URLs" of getBrowseConfig).
struct BrowsePage {
    std::uint32_t id = 1;  // "Id"
    std::string url;       // "Url"
};

// The "BrowseConfig" block of getBrowseConfig, times in ms.
struct BrowseSettings {
    std::uint32_t fcp_timeout = 5000;                      // "FCPTimeout"
    std::uint32_t page_timeout = 10000;                    // "PageTimeout": one page's time limit
    std::uint32_t global_timeout = 30000;                  // "GlobalTimeout": the whole page loop
    std::uint32_t wait_between = 1000;                     // "WaitBetweenTests"
    std::optional<std::uint32_t> min_time_between_starts;  // "MinTimeBetweenUrlsStarts"
    // None: one page, the service's own start page ("<origin>/").
    std::optional<std::vector<BrowsePage>> pages;
};

// Which road the streaming test takes to its streams, as the engine chooses
// it from the getStreamConfig video.
enum class StreamPath {
    // Provider "url": straight to the resolutions; no page, no browser. Its
    // URL is a clip of the media.
    direct_url,
    // The video page ("/video.html") is fetched and sent to getStreams, whose
    // reply names the DASH manifest; the manifest goes to getStreamsMpd,
    // whose streams are played.
    page_fetch,
    // Fetch mode "browser": the injection page ("/injection.html") is opened
    // in the browser and its "Injections" read the streams out of it.
    page_injection,
    // Mode "browser": the web player ("WebStreamInjection") plays the media
    // in the browser.
    web_player,
};

// The "StreamConfig" block of getStreamConfig, times in ms. The defaults keep
// a run quick, browser-free and uninterrupted: the page road, whose page
// answers 404 until the service has media (set_stream_media), so the engine
// skips every resolution; no wait between qualities. (The direct road would
// announce each resolution as having no URL, an event that interrupts the run.)
struct StreamSettings {
    std::uint32_t loading_timeout = 10000;                  // "LoadingVideoTimeout"
    std::uint32_t buffering_timeout = 10000;                // "BufferingVideoTimeout"
    float skip_limit = 50.0F;                               // "SkipNextVideoPR"
    std::uint32_t max_playing = 10000;                      // "MaxPlayingDuration"
    std::uint32_t wait_between = 0;                         // "WaitBetweenQualities"
    std::vector<std::uint16_t> resolutions{240, 360, 720};  // "PlayResolutions"
    StreamPath path = StreamPath::page_fetch;
    // The video's "URL"; none: the road's own page (or clip) on the media origin.
    std::optional<std::string> video_url;
    // getStreams names the DASH manifest, whose streams (VP9) the engine then
    // prefers; without it the listed H.264 clips are played.
    bool manifest = true;
};

// Where the test media and its pages are served (the streams peer); empty:
// the web service's own origin, which answers their paths with 404.
struct StreamMedia {
    std::string origin;      // "http://127.0.0.1:<port>"
    std::string tls_origin;  // "https://127.0.0.1:<port>"
};

// What a built-in reply depends on besides the request body.
struct ReplyContext {
    bool ipv6 = false;       // the request came over ::1: addresses and "IPVersion" follow
    std::string now;         // server time, "%Y-%m-%d %H:%M:%S" in UTC
    std::string origin;      // "https://127.0.0.1:<port>": pages, streams and share links
    bool pool_ipv6 = false;  // the pool's "IPv6" flag
    nlohmann::json servers = nlohmann::json::array();  // "ServerList" of getServers
    // The "ServerList" of a getServers request whose "testMode" ("http",
    // "https") has a list here, in place of `servers`.
    std::map<std::string, nlohmann::json, std::less<>> servers_by_test_mode;
    std::string token;            // authentication: the token handed out
    std::uint64_t result_id = 0;  // saveResult: the "ResultId"
    BrowseSettings browse;        // getBrowseConfig
    StreamSettings stream;        // getStreamConfig
    StreamMedia media;            // getStreamConfig, getStreams and getStreamsMpd
};

// The ten services of the web service, by the name that ends their path.
std::span<const std::string_view> known_services();
bool is_known_service(std::string_view service);

// The built-in reply of `service` to the opened request body; null for a
// service outside known_services(). getPoolList answers "PoolListIds" when the
// request's "idsOnly" is true, else "PoolList"; getServers names the pool the
// request's "poolId" asked for (1 when none) and lists the servers of the
// request's "testMode"; getBrowseConfig writes the context's browse settings,
// getStreamConfig its stream settings; getStreams lists the media's MP4 clips
// and its DASH manifest, getStreamsMpd its WebM clips (stream_pages.h), all
// over HTTPS.
nlohmann::json default_reply(std::string_view service, const nlohmann::json& request,
                             const ReplyContext& context);

// One measurement server whose addresses point at 127.0.0.1:`port` (the
// peer itself, which answers them with 404): the default "ServerList" until a
// test sets the real servers.
nlohmann::json placeholder_servers(std::uint16_t port);

// One measurement server as the getServers reply describes it.
struct MeasurementServer {
    std::uint32_t id = 1;
    std::string name = "Loopback server";
    std::string origin;  // scheme, address and port: "http://127.0.0.1:8080", "https://[::1]:8443"
    bool ipv6 = false;   // "IP" ::1 and "IPVersion" 6, else 127.0.0.1 and 4
    std::uint16_t tcp_port = 0;  // "TCPPort"
    std::uint16_t tls_port = 0;  // "TLSPort"
};

// The "ServerList" entry of `server`: its download, upload and latency URLs
// are the origin followed by "/download", "/upload" and "/latency", the paths
// of the local measurement server (measurement/measurement_peer.h).
nlohmann::json measurement_server_entry(const MeasurementServer& server);

// The "ServerList" of one measurement server listening at `origin` (over
// 127.0.0.1) and, when `origin_v6` is not empty, at `origin_v6` (over ::1):
// one entry per family, ids 1 and 2.
nlohmann::json measurement_servers(const std::string& origin, const std::string& origin_v6,
                                   std::uint16_t tcp_port, std::uint16_t tls_port);

// The current time as the service writes it: "%Y-%m-%d %H:%M:%S", UTC.
std::string utc_now_text();

}  // namespace zelto_test::peers::web_service
