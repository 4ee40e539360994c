// The two ends of every web-service exchange, between the request pipeline
// and the message formats:
//
//   build_request_body   request record (+ token) -> sealed envelope text
//   read_response_body   received body -> reply record
//
// Failures come back as errors, never exceptions:
//
//   failure                  category           code (event)
//   writing the request      1 serialization    ZeltoEventNetworkWsErrorJsonEncoding
//   reading the reply        1 serialization    ZeltoEventNetworkWsErrorJsonParsing
//   sealing                  2 cipher           ZeltoEventNetworkWsErrorEncryption
//   opening                  2 cipher           ZeltoEventNetworkWsErrorDecryption
//
// each with the failing step's own text as message. Both ends write the plain
// JSON at debug level on "web-service" with the secrets masked: the values of
// "token", "userCredential" and "Token" never reach a log.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "engine/web_service/messages/error.h"
#include "engine/web_service/replies/parse_reply.h"
#include "engine/web_service/replies/request_body.h"
#include "engine/web_service/requests/authentication_request.h"

namespace web_service {

// `json_text` with the value of every member named "token", "userCredential"
// or "Token", at any depth, replaced by "***". A text that is not JSON is
// not shown at all: the result then only gives its length.
std::string mask_secrets(std::string_view json_text);

// Logs the serialized request (masked) and seals it; a serialization failure
// is neither logged nor sealed.
Result<std::string> seal_request_text(const std::expected<std::string, std::string>& serialized);

// Opens the received envelope and logs the plain text (masked).
Result<std::string> open_reply_text(std::string_view body);

// The authentication body: the request without "token".
inline Result<std::string> build_request_body(const authentication::Request& request) {
    return seal_request_text(make_request_body(request));
}

// Every other body: the request with "token".
template <class Request>
Result<std::string> build_request_body(const RequestWithToken<Request>& request) {
    return seal_request_text(make_request_body(request));
}

template <ListedReply Reply>
Result<Reply> read_response_body(std::string_view body) {
    auto text = open_reply_text(body);
    if (!text) {
        return std::unexpected(std::move(text.error()));
    }
    return parse_reply<Reply>(*text);
}

}  // namespace web_service
