/*
 * Converts the authentication body to and from JSON. One compile-time list pairs each key with its
 * member, and both directions hand that same list to the shared walkers, so a member added to the
 * list is written and read alike.
 */
#include "engine/web_service/requests/authentication_request.h"

#include <tuple>

#include "engine/web_service/requests/message_fields.h"

namespace web_service::authentication {

namespace {

// Declaration order: the order of writing and reading.
constexpr auto fields() {
    using R = Request;
    return std::tuple{
        message_field("appService", &R::appService),
        message_field("userIdentity", &R::userIdentity),
        message_field("userCredential", &R::userCredential),
        message_field("appPlatform", &R::appPlatform),
        message_field("appVersion", &R::appVersion),
        message_field("hwBrand", &R::hwBrand),
        message_field("hwModel", &R::hwModel),
        message_field("uuid", &R::uuid),
        message_field("packageName", &R::packageName),
        message_field("sc", &R::sc),
        message_field("engineVersion", &R::engineVersion),
        message_field("os", &R::os),
        message_field("osVersion", &R::osVersion),
        message_field("osType", &R::osType),
        message_field("cpuArch", &R::cpuArch),
    };
}

}  // namespace

// Found by the JSON library through argument-dependent lookup, so it must stay in Request's
// namespace.
void to_json(nlohmann::json& target, const Request& request) {
    write_message(target, request, fields());
}

void from_json(const nlohmann::json& source, Request& request) {
    // No member is std::optional, so a single missing key makes the read fail.
    read_message(source, request, fields());
}

}  // namespace web_service::authentication
