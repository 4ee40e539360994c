/*
 * Converts the browse-configuration body to and from JSON through one list of key and member pairs
 * that the writer and the reader share. Whether a key may be absent follows from the member's
 * type, not from anything in the list.
 */
#include "engine/web_service/requests/get_browse_config_request.h"

#include <tuple>

#include "engine/web_service/requests/message_fields.h"

namespace web_service::get_browse_config {

namespace {

// Declaration order: the order of writing and reading.
constexpr auto fields() {
    using R = Request;
    // For example, an empty forceIp leaves its key out, while an empty mobileApn is still written
    // as "".
    return std::tuple{
        message_field("forceIp", &R::forceIp),
        message_field("appPlatform", &R::appPlatform),
        message_field("appVersion", &R::appVersion),
        message_field("hwBrand", &R::hwBrand),
        message_field("hwModel", &R::hwModel),
        message_field("mobileSimMcc", &R::mobileSimMcc),
        message_field("mobileSimMnc", &R::mobileSimMnc),
        message_field("mobileApn", &R::mobileApn),
        message_field("mobileSimOperator", &R::mobileSimOperator),
        message_field("networkType", &R::networkType),
        message_field("networkMode", &R::networkMode),
        message_field("uuid", &R::uuid),
        message_field("userIdentity", &R::userIdentity),
        message_field("userCredential", &R::userCredential),
        message_field("scenarioMetadata", &R::scenarioMetadata),
        message_field("testMetadata", &R::testMetadata),
        message_field("ipv4Address", &R::ipv4Address),
        message_field("ipv6Address", &R::ipv6Address),
        message_field("testType", &R::testType),
        message_field("dontSendResult", &R::dontSendResult),
    };
}

}  // namespace

// A failure throws from write_message, so target may then hold only the keys listed before the
// failing one.
void to_json(nlohmann::json& target, const Request& request) {
    write_message(target, request, fields());
}

void from_json(const nlohmann::json& source, Request& request) {
    // Optional members whose keys are missing keep their old value, so pass a fresh Request unless
    // merging is wanted.
    read_message(source, request, fields());
}

}  // namespace web_service::get_browse_config
