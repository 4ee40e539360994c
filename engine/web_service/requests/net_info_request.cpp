/*
 * Converts the network-information body to and from JSON; the same key and member list serves
 * writing and reading.
 */
#include "engine/web_service/requests/net_info_request.h"

#include <tuple>

#include "engine/web_service/requests/message_fields.h"

namespace web_service::net_info {

namespace {

// Declaration order: the order of writing and reading.
constexpr auto fields() {
    using R = Request;
    // mcc and mnc are plain, so an unset code goes out as 0, while an empty locationLat leaves its
    // key out.
    return std::tuple{
        message_field("platform", &R::platform),
        message_field("mcc", &R::mcc),
        message_field("mnc", &R::mnc),
        message_field("simOperator", &R::simOperator),
        message_field("forceIp", &R::forceIp),
        message_field("locationLat", &R::locationLat),
        message_field("locationLng", &R::locationLng),
        message_field("networkType", &R::networkType),
    };
}

}  // namespace

void to_json(nlohmann::json& target, const Request& request) {
    write_message(target, request, fields());
}

// The keys platform, mcc, mnc and simOperator must be present.
void from_json(const nlohmann::json& source, Request& request) {
    read_message(source, request, fields());
}

}  // namespace web_service::net_info
