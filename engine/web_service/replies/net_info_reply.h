// web_service::net_info::Response: the reply to "netInfo", the provider and
// approximate position of the current network. The position key is spelled
// "GeoIp" here ("GeoIP" in the hello reply); keys match exactly, so a reply
// with the other spelling has no position.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/web_service/replies/isp_blocks.h"
#include "engine/web_service/replies/reply_record.h"

namespace web_service::net_info {

struct Response : ReplyRecord {
    std::string dateTime;
    Isp isp;
    std::optional<GeoIp> geoIp;
};

constexpr auto reply_fields(std::type_identity<Response>) {
    using R = Response;
    return std::tuple{
        field("DateTime", &R::dateTime),
        field("ISP", &R::isp),
        field("GeoIp", &R::geoIp),
    };
}

}  // namespace web_service::net_info
