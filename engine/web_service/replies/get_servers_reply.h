// web_service::get_servers::Response: the reply to "getServers", the pool and
// servers of the coming speed test and its transfer parameters. Nothing is
// checked across fields here: an empty "ServerList" or a DISABLED status read
// without error and are judged by the speed configuration step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/web_service/messages/vocabularies.h"
#include "engine/web_service/replies/isp_api.h"
#include "engine/web_service/replies/pool_and_server.h"
#include "engine/web_service/replies/reply_record.h"
#include "engine/web_service/replies/speed_config.h"

namespace web_service::get_servers {

struct Response : ReplyRecord {
    GetServersStatus status{};
    std::string dateTime;
    std::string ip;              // public address seen by the web service
    std::uint8_t ipVersion = 0;  // 4 or 6
    Pool pool;
    std::vector<Server> serverList;
    SpeedConfig speedConfig;
    std::optional<IspApi> ispApi;
};

constexpr auto reply_fields(std::type_identity<Response>) {
    using R = Response;
    return std::tuple{
        field("Status", &R::status),
        field("DateTime", &R::dateTime),
        field("IP", &R::ip),
        field("IPVersion", &R::ipVersion),
        field("Pool", &R::pool),
        field("ServerList", &R::serverList),
        field("SpeedConfig", &R::speedConfig),
        field("IspApi", &R::ispApi),
    };
}

}  // namespace web_service::get_servers
