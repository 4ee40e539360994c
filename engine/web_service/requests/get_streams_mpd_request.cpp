/*
 * Converts the body that carries a manifest text to and from JSON, using one key and member list
 * for both directions.
 */
#include "engine/web_service/requests/get_streams_mpd_request.h"

#include <tuple>

#include "engine/web_service/requests/message_fields.h"

namespace web_service::get_streams_mpd {

namespace {

// Declaration order: the order of writing and reading.
constexpr auto fields() {
    using R = Request;
    // The two metadata texts are optional and may be left out; the six members before them are
    // written even when empty.
    return std::tuple{
        message_field("provider", &R::provider),
        message_field("mpd", &R::mpd),
        message_field("appPlatform", &R::appPlatform),
        message_field("appVersion", &R::appVersion),
        message_field("os", &R::os),
        message_field("osVersion", &R::osVersion),
        message_field("scenarioMetadata", &R::scenarioMetadata),
        message_field("testMetadata", &R::testMetadata),
    };
}

}  // namespace

void to_json(nlohmann::json& target, const Request& request) {
    write_message(target, request, fields());
}

// An exception leaves the members read so far changed.
void from_json(const nlohmann::json& source, Request& request) {
    read_message(source, request, fields());
}

}  // namespace web_service::get_streams_mpd
