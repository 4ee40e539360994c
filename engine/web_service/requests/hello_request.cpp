/*
 * Converts the hello body to and from JSON, with one list of key and member pairs driving both the
 * writer and the reader.
 */
#include "engine/web_service/requests/hello_request.h"

#include <tuple>

#include "engine/web_service/requests/message_fields.h"

namespace web_service::hello {

namespace {

// Declaration order: the order of writing and reading.
constexpr auto fields() {
    using R = Request;
    // An engaged optional is written whatever its value: sandbox set to false still appears, and
    // only an empty sandbox drops the key.
    return std::tuple{
        message_field("platform", &R::platform),
        message_field("hwBrand", &R::hwBrand),
        message_field("hwModel", &R::hwModel),
        message_field("mcc", &R::mcc),
        message_field("mnc", &R::mnc),
        message_field("apn", &R::apn),
        message_field("simOperator", &R::simOperator),
        message_field("hniVersion", &R::hniVersion),
        message_field("version", &R::version),
        message_field("currentUrl", &R::currentUrl),
        message_field("uuid", &R::uuid),
        message_field("userIdentity", &R::userIdentity),
        message_field("userCredential", &R::userCredential),
        message_field("forceIp", &R::forceIp),
        message_field("sandbox", &R::sandbox),
    };
}

}  // namespace

void to_json(nlohmann::json& target, const Request& request) {
    write_message(target, request, fields());
}

// A null under an optional key empties that member, whereas a missing key leaves it untouched.
void from_json(const nlohmann::json& source, Request& request) {
    read_message(source, request, fields());
}

}  // namespace web_service::hello
