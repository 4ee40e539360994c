/*
 * Converts the web service's server descriptions into the API's form and wraps each in a fresh
 * statistics entry, ready for a phase to fill.
 */
#include "engine/tests/speed/transfer/server_statistics.h"

namespace test_manager::common {

zelto::pimpl::InfoServer to_info_server(const web_service::Server& server) {
    zelto::pimpl::InfoServer info;
    // SamplerFigures::updateServerStats looks up counters by this id, so it must equal the server
    // id under which the tasks are grouped.
    info.serverId = server.id;
    info.name = server.name;
    info.hostName = server.hostname;
    info.ip = server.ip;
    info.ipVersion = server.ipVersion;
    info.downloadUrl = server.downloadUrl;
    info.uploadUrl = server.uploadUrl;
    info.latencyUrl = server.latencyUrl;
    info.tcpPort = server.tcpPort;
    info.upLink = server.upLink;
    info.downLink = server.downLink;
    return info;
}

std::vector<zelto::pimpl::TestServerBitrateStats> init_servers_stats(
    const std::vector<web_service::Server>& servers) {
    std::vector<zelto::pimpl::TestServerBitrateStats> entries;
    entries.reserve(servers.size());
    for (const web_service::Server& server : servers) {
        zelto::pimpl::TestServerBitrateStats entry;
        entry.server = to_info_server(server);
        // Appending in list order keeps entry i matched to server i.
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace test_manager::common
