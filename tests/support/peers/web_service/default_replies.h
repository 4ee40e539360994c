// The replies the local web service gives when a test scripted nothing: one
// plausible body per service, complete enough for the engine's reply records
// (every required key present, vocabulary words spelled as the service
// spells them). Pure functions: the peer supplies what changes per request.
#pragma once

#include <cstdint>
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

// What a built-in reply depends on besides the request body.
struct ReplyContext {
    bool ipv6 = false;       // the request came over ::1: addresses and "IPVersion" follow
    std::string now;         // server time, "%Y-%m-%d %H:%M:%S" in UTC
    std::string origin;      // "https://127.0.0.1:<port>": pages, streams and share links
    bool pool_ipv6 = false;  // the pool's "IPv6" flag
    nlohmann::json servers = nlohmann::json::array();  // "ServerList" of getServers
    std::string token;                                 // authentication: the token handed out
    std::uint64_t result_id = 0;                       // saveResult: the "ResultId"
    BrowseSettings browse;                             // getBrowseConfig
};

// The ten services of the web service, by the name that ends their path.
std::span<const std::string_view> known_services();
bool is_known_service(std::string_view service);

// The built-in reply of `service` to the opened request body; null for a
// service outside known_services(). getPoolList answers "PoolListIds" when the
// request's "idsOnly" is true, else "PoolList"; getServers names the pool the
// request's "poolId" asked for (1 when none); getBrowseConfig writes the
// context's browse settings.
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
