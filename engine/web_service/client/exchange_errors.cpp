/*
 * Translates the ways an exchange can fail into one error type made of a category, an event code
 * and a text. A response is judged by its status and, for 200 only, by whether it has a body; an
 * exchange without a response is judged by the client's error code; a URL that does not parse has
 * a fixed category and event. These functions keep no state, so they can be called in any order.
 */
#include "engine/web_service/client/exchange_errors.h"

#include "engine/network/http/reason_phrase.h"
#include "engine/runtime/events/event_rows.h"

namespace web_service {

using network::http::ErrorCode;

namespace {

std::optional<Error> status_failure(std::uint16_t status, std::string_view body) {
    switch (status) {
        case 403:
            return Error(error_category::kForbidden,
                         event::compact_index(zelto::ZeltoEventNetworkWsErrorServer));
        case 400:
            return Error(error_category::kBadRequest,
                         event::compact_index(zelto::ZeltoEventNetworkWsErrorSystem));
        case 200:
            // A 200 without a body leaves nothing to open or parse, so it ends here as an error
            // and does not reach the reply reader.
            if (body.empty()) {
                return Error(error_category::kCommunication,
                             event::compact_index(zelto::ZeltoEventNetworkWsErrorNoData),
                             "empty response");
            }
            return std::nullopt;
        // Other success codes land here too: a 201 is an error even with a body, because only 200
        // counts as a reply.
        default:
            return Error(error_category::kLogical,
                         event::compact_index(zelto::ZeltoEventNetworkWsErrorNoResponse),
                         std::string(network::http::httpReasonPhrase(status)));
    }
}

}  // namespace

std::int32_t http_error_event(ErrorCode code) {
    switch (code) {
        case ErrorCode::NoKnownHost:
            return event::compact_index(zelto::ZeltoEventNetworkWsErrorNoHost);
        case ErrorCode::Timeout:
            return event::compact_index(zelto::ZeltoEventNetworkWsErrorTimeout);
        case ErrorCode::Cancelled:
            return event::compact_index(zelto::ZeltoEventNetworkWsErrorCancel);
        case ErrorCode::ConnectionLost:
            return event::compact_index(zelto::ZeltoEventNetworkWsErrorConnectionLost);
        default:
            return event::compact_index(zelto::ZeltoEventNetworkWsErrorSystem);
    }
}

// The status is stamped here, in one place, so every error chosen by status_failure carries it,
// including the 200 with an empty body. Errors from transport_error and url_error do not get a
// status from this code.
std::optional<Error> status_error(std::uint16_t status, std::string_view body) {
    std::optional<Error> error = status_failure(status, body);
    if (error) {
        error->http_status = status;
    }
    return error;
}

Error transport_error(const network::http::Error& error) {
    // Cancellation is split off for its category: http_error_event would give the same event, but
    // the return below would file it under communication. A timeout takes that path and keeps its
    // own event within the communication category.
    if (error.code == ErrorCode::Cancelled) {
        return Error(error_category::kCancelled,
                     event::compact_index(zelto::ZeltoEventNetworkWsErrorCancel), error.message);
    }
    return Error(error_category::kCommunication, http_error_event(error.code), error.message);
}

Error url_error(std::string parser_text) {
    return Error(error_category::kLogical,
                 event::compact_index(zelto::ZeltoEventNetworkWsErrorNoHost),
                 std::move(parser_text));
}

}  // namespace web_service
