/*
 * Turns the TCP statistics of a phase's servers into result figures. tcpInfoEndpoints prepares the
 * addresses beforehand; both collectServerTcpInfo overloads then take the same template path,
 * where collectWithin sets the time limit and collect runs the loop. For each server entry,
 * collect looks up the address, fetches the record, writes the server's figures and adds its sums
 * to a running total. The total reaches the phase and the test only after the last server, so a
 * gap at one server leaves both unwritten.
 */
#include "engine/tests/speed/tcp_stats/tcp_info_collection.h"

#include <algorithm>
#include <utility>

#include "engine/network/client/request_pipeline.h"
#include "engine/network/client/session_options.h"
#include "engine/network/socket/address_family.h"
#include "engine/runtime/async/timed_wait.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/speed/tcp_stats/tcp_info_summary.h"

namespace test_manager::common {

namespace {

// Applied to connecting and to transferring separately; the timeout given to collectServerTcpInfo
// spans all the servers together.
constexpr std::int64_t kRequestTimeoutMs = 15000;
constexpr std::uint16_t kRetries = 5;

void writeServerFigures(zelto::pimpl::TestServerBitrateStats& entry,
                        const TcpInfoSummary& summary) {
    entry.tcpPacketLoss = packetLoss(summary);
    entry.tcpLoadedLatency = loadedLatency(summary);
    entry.tcpLoadedJitter = loadedJitter(summary);
}

void writePhaseFigures(zelto::pimpl::TestSpeedDownload& phase, const TcpInfoSummary& total) {
    phase.tcpPacketLoss = packetLoss(total);
    phase.tcpLoadedLatency = loadedLatency(total);
    phase.tcpLoadedJitter = loadedJitter(total);
}

void writePhaseFigures(zelto::pimpl::TestSpeedUpload& phase, const TcpInfoSummary& total) {
    phase.tcpLoadedLatency = loadedLatency(total);
    phase.tcpLoadedJitter = loadedJitter(total);
}

// The result points into `endpoints`, so it holds only while that vector is unchanged. With
// duplicate ids the first one wins.
const network::Url* endpointOf(const std::vector<TcpInfoEndpoint>& endpoints,
                               std::uint32_t serverId) {
    const auto found = std::find_if(endpoints.begin(), endpoints.end(),
                                    [serverId](const auto& e) { return e.serverId == serverId; });
    return found == endpoints.end() ? nullptr : &found->url;
}

template <typename Phase>
utils::async::Task<bool> collect(utils::event_loop::AsyncContext* context,
                                 std::vector<zelto::pimpl::TestServerBitrateStats>& serversStats,
                                 const std::vector<TcpInfoEndpoint>& endpoints,
                                 std::string connectionId, zelto::pimpl::TestSpeed& speed,
                                 Phase& phase) {
    auto& log = logging::loggers::tcp_stats();
    TcpInfoSummary total;
    // Cleared by a server without an address or without data. Such a server is skipped and the
    // others still get their own figures, but a total that lacks one server is not written.
    bool allAnswered = true;
    for (auto& entry : serversStats) {
        const network::Url* url = endpointOf(endpoints, entry.server.serverId);
        if (url == nullptr) {
            log->warn("no tcp info url for server {}", entry.server.serverId);
            allAnswered = false;
            continue;
        }
        // The connection id is copied, not moved, because the later servers need it too.
        const std::optional<TcpStats> reply =
            co_await fetchServerTcpStats(context, *url, entry.server, connectionId);
        // Ends the round: servers handled before keep their figures, while later ones and the
        // phase stay untouched.
        if (!reply) {
            co_return false;
        }
        if (reply->status == kNoTcpData) {
            log->warn("no tcp info available");
            allAnswered = false;
            continue;
        }
        const TcpInfoSummary summary = summarize(reply->values);
        writeServerFigures(entry, summary);
        total.add(summary);
    }
    // No co_await lies between these two writes, so a cancel cannot leave the phase figures
    // without the port range.
    if (allAnswered) {
        writePhaseFigures(phase, total);
        widenPortRange(speed, total);
    }
    co_return true;
}

// The time limit cancels a context of the collection's own, so the caller's
// context and its other waits are left alone.
template <typename Phase>
utils::async::Task<bool> collectWithin(
    utils::event_loop::AsyncContext* context,
    std::vector<zelto::pimpl::TestServerBitrateStats>& serversStats,
    const std::vector<TcpInfoEndpoint>& endpoints, std::string connectionId,
    zelto::pimpl::TestSpeed& speed, Phase& phase, std::chrono::milliseconds timeout) {
    // Declared before the task that holds its address, so it is destroyed after it.
    utils::event_loop::AsyncContext collection(context);
    auto task =
        collect(&collection, serversStats, endpoints, std::move(connectionId), speed, phase);
    co_return co_await utils::event_loop::wait_with_timeout(
        timeout, task, &collection, utils::event_loop::ResumeReason::Interrupted);
}

}  // namespace

std::expected<network::Url, std::string> tcpInfoUrl(std::string_view downloadUrl) {
    auto parsed = network::Url::parse(std::string(downloadUrl));
    if (!parsed) {
        return std::unexpected(parsed.error());
    }
    // Parsed again rather than built from parts: the builder keeps an IPv6
    // literal's brackets in the host, which then cannot be connected to.
    return network::Url::parse(std::string(parsed->scheme()) + "://" +
                               std::string(parsed->authority()) + "/tcpinfo");
}

std::vector<TcpInfoEndpoint> tcpInfoEndpoints(const std::vector<web_service::Server>& servers) {
    std::vector<TcpInfoEndpoint> endpoints;
    for (const auto& server : servers) {
        // An unparsable URL is dropped here without a log line; collect warns later if an entry
        // has that server's id, and then leaves the phase figures unwritten.
        if (auto url = tcpInfoUrl(server.downloadUrl)) {
            endpoints.push_back({server.id, std::move(*url)});
        }
    }
    return endpoints;
}

// The url and server are held by reference across the request, so the caller keeps them alive
// until the task ends; the id is taken by value and lives in the coroutine.
utils::async::Task<std::optional<TcpStats>> fetchServerTcpStats(
    utils::event_loop::AsyncContext* context, const network::Url& url,
    const zelto::pimpl::InfoServer& server, std::string connectionId) {
    auto& log = logging::loggers::tcp_stats();
    network::http::SessionOptions options;
    options.family = utils::network::address_family_of_ip_version(server.ipVersion);
    options.connect_timeout_ms = kRequestTimeoutMs;
    options.transfer_timeout_ms = kRequestTimeoutMs;
    options.retry_count = kRetries;
    options.headers.emplace("zelto-Connection-ID", std::move(connectionId));

    log->info("tcp stats to {}", url.text());
    auto reply = co_await network::http::perform(url, options, context);
    if (!reply) {
        log->error("tcp stats failed: {}", reply.error().message);
        co_return std::nullopt;
    }
    // Kept in a local because it is read twice: for parsing and, once that succeeded, for the
    // debug log.
    const std::string body = reply->body();
    auto stats = readTcpStats(body);
    if (!stats) {
        log->error("tcp stats deserialization failed: {}", stats.error());
        co_return std::nullopt;
    }
    log->debug("{}", body);
    co_return std::move(*stats);
}

// The references are used again after each wait: their objects must outlive the task, and
// `serversStats` must not be resized meanwhile, as collect is iterating over it.
utils::async::Task<bool> collectServerTcpInfo(
    utils::event_loop::AsyncContext* context,
    std::vector<zelto::pimpl::TestServerBitrateStats>& serversStats,
    const std::vector<TcpInfoEndpoint>& endpoints, std::string connectionId,
    zelto::pimpl::TestSpeed& speed, zelto::pimpl::TestSpeedDownload& phase,
    std::chrono::milliseconds timeout) {
    co_return co_await collectWithin(context, serversStats, endpoints, std::move(connectionId),
                                     speed, phase, timeout);
}

// The phase type alone selects the writePhaseFigures overload that leaves packet loss out.
utils::async::Task<bool> collectServerTcpInfo(
    utils::event_loop::AsyncContext* context,
    std::vector<zelto::pimpl::TestServerBitrateStats>& serversStats,
    const std::vector<TcpInfoEndpoint>& endpoints, std::string connectionId,
    zelto::pimpl::TestSpeed& speed, zelto::pimpl::TestSpeedUpload& phase,
    std::chrono::milliseconds timeout) {
    co_return co_await collectWithin(context, serversStats, endpoints, std::move(connectionId),
                                     speed, phase, timeout);
}

}  // namespace test_manager::common
