// Asking the measurement servers of a transfer phase for their TCP statistics
// of the phase's connections, and writing the figures they give into the
// phase's per-server entries, the phase result and the test's port range.
//
// The servers are asked one after another on the engine loop. An entry finds
// its server's "/tcpinfo" address by the server's id, so a list of addresses
// in another order (or with servers missing) never mixes up the servers.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/info/info_pool_data.h"
#include "engine/api/test/test_server_stats_data.h"
#include "engine/api/test/test_speed_data.h"
#include "engine/api/test/test_speed_phases_data.h"
#include "engine/network/url/url.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/tests/speed/tcp_stats/tcp_info.h"
#include "engine/web_service/replies/pool_and_server.h"

namespace test_manager::common {

// Where one server hands out its TCP statistics.
struct TcpInfoEndpoint {
    std::uint32_t serverId = 0;
    network::Url url;
};

// The "/tcpinfo" address of a server: the scheme, host and port of its
// download URL with the path "/tcpinfo" and no query.
std::expected<network::Url, std::string> tcpInfoUrl(std::string_view downloadUrl);

// The endpoints of the servers whose download URL parses; the others have
// none (their statistics are then not asked for).
std::vector<TcpInfoEndpoint> tcpInfoEndpoints(const std::vector<web_service::Server>& servers);

// One GET of `url` carrying the connection id; empty when the request failed
// or the reply is not a readable record (both logged on "tcp-stats").
utils::async::Task<std::optional<TcpStats>> fetchServerTcpStats(
    utils::event_loop::AsyncContext* context, const network::Url& url,
    const zelto::pimpl::InfoServer& server, std::string connectionId);

// Asks every server of `serversStats` in turn, within `timeout` for all of
// them. Each server with data gets its figures. Only when every server had
// data are the phase's figures and the port range written. False when a
// request or a reply failed (the rest are not asked) or the time ran out.
utils::async::Task<bool> collectServerTcpInfo(
    utils::event_loop::AsyncContext* context,
    std::vector<zelto::pimpl::TestServerBitrateStats>& serversStats,
    const std::vector<TcpInfoEndpoint>& endpoints, std::string connectionId,
    zelto::pimpl::TestSpeed& speed, zelto::pimpl::TestSpeedDownload& phase,
    std::chrono::milliseconds timeout);

// The same for the upload phase, whose result has no packet loss.
utils::async::Task<bool> collectServerTcpInfo(
    utils::event_loop::AsyncContext* context,
    std::vector<zelto::pimpl::TestServerBitrateStats>& serversStats,
    const std::vector<TcpInfoEndpoint>& endpoints, std::string connectionId,
    zelto::pimpl::TestSpeed& speed, zelto::pimpl::TestSpeedUpload& phase,
    std::chrono::milliseconds timeout);

}  // namespace test_manager::common
