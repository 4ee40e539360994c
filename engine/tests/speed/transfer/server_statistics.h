// The per-server side of a phase's record: the statistics entries made
// before the phase, and the server identifiers collected after it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/api/test/test_server_stats_data.h"
#include "engine/web_service/replies/pool_and_server.h"

namespace test_manager::common {

zelto::pimpl::InfoServer to_info_server(const web_service::Server& server);

// One entry per server, in list order, with zero figures and no samples.
std::vector<zelto::pimpl::TestServerBitrateStats> init_servers_stats(
    const std::vector<web_service::Server>& servers);

// The distinct identifiers the tasks' replies announced, in byte order.
// Engine loop, after every task was joined.
template <typename Listener>
std::vector<std::string> buildServerIdentifiers(
    const std::vector<std::unique_ptr<Listener>>& listeners) {
    std::set<std::string> identifiers;
    for (const auto& listener : listeners) {
        if (listener->server_identifier()) {
            identifiers.insert(*listener->server_identifier());
        }
    }
    return {identifiers.begin(), identifiers.end()};
}

// Whether the last reply of every task echoed the phase's identifier; true
// without tasks.
template <typename Listener>
bool all_ids_matched(const std::vector<std::unique_ptr<Listener>>& listeners) {
    for (const auto& listener : listeners) {
        if (!listener->id_matched()) {
            return false;
        }
    }
    return true;
}

}  // namespace test_manager::common
