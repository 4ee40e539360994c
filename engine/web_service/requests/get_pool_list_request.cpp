/*
 * Converts the pool-list body to and from JSON by passing one shared list of key and member pairs
 * to the message walkers.
 */
#include "engine/web_service/requests/get_pool_list_request.h"

#include <tuple>

#include "engine/web_service/requests/message_fields.h"

namespace web_service::get_pool_list {

namespace {

// Declaration order: the order of writing and reading.
constexpr auto fields() {
    using R = Request;
    // Of these members only appPlatform is plain, so it alone is required when reading.
    return std::tuple{
        message_field("appPlatform", &R::appPlatform),
        message_field("IPv4", &R::IPv4),
        message_field("IPv6", &R::IPv6),
        message_field("testMode", &R::testMode),
        message_field("availableTcpPorts", &R::availableTcpPorts),
        message_field("uuid", &R::uuid),
        message_field("userIdentity", &R::userIdentity),
        message_field("userCredential", &R::userCredential),
        message_field("idsOnly", &R::idsOnly),
        message_field("poolIds", &R::poolIds),
    };
}

}  // namespace

void to_json(nlohmann::json& target, const Request& request) {
    write_message(target, request, fields());
}

// Members are filled in place; after an exception request may be partly overwritten and should be
// discarded.
void from_json(const nlohmann::json& source, Request& request) {
    read_message(source, request, fields());
}

}  // namespace web_service::get_pool_list
