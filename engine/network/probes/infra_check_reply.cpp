/*
 * Turns the status page's body into a Response, with parsing and field reading under one try block
 * so that either failure ends in the same fallback.
 */
#include "engine/network/probes/infra_check_reply.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/runtime/json/parse_document.h"
#include "engine/runtime/logging/engine_loggers.h"

namespace network::infra_check {

Response read_response(std::string_view body) {
    try {
        Response response;
        from_json(utils::json::parse_document(body), response);
        return response;
    } catch (const std::exception& failure) {
        logging::loggers::web_service()->error("infra response deserialization failed: {}",
                                               failure.what());
        // A fresh object, so a body with "alive" true but an unreadable message still gives alive
        // false.
        return Response{};
    }
}

std::map<std::string, std::string> read_messages(std::string_view body) {
    return read_response(body).messages.value_or(std::map<std::string, std::string>{});
}

}  // namespace network::infra_check
