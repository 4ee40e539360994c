// Request bodies: the JSON that a request record's writer produces, with the
// access token under "token" (replacing any "token" the writer made),
// serialised compactly (utils::json::compact_text: keys in sorted order, so
// "token" is not necessarily last; text that is not UTF-8 refused). The text
// is what the client seals into the envelope.
//
//   make_request_body(RequestWithToken<T>)   the body of every service but the
//                                            authentication
//   make_request_body(request)               without "token": the
//                                            authentication request, and the
//                                            copy of a saveResult request that
//                                            the results queue stores
// Any exception while writing or serialising becomes the returned error text;
// the client reports it as a serialization error and sends nothing.
#pragma once

#include <exception>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/runtime/json/compact_text.h"

namespace web_service {

template <class T>
struct RequestWithToken {
    const T& request;  // not owned
    std::string token;
};

template <class T>
std::expected<std::string, std::string> make_request_body(const T& request) {
    try {
        nlohmann::json body;
        to_json(body, request);  // the request record's writer, found by ADL
        return utils::json::compact_text(body);
    } catch (const std::exception& failure) {
        return std::unexpected(std::string(failure.what()));
    }
}

template <class T>
std::expected<std::string, std::string> make_request_body(const RequestWithToken<T>& body) {
    try {
        nlohmann::json document;
        to_json(document, body.request);
        document["token"] = body.token;
        return utils::json::compact_text(document);
    } catch (const std::exception& failure) {
        return std::unexpected(std::string(failure.what()));
    }
}

}  // namespace web_service
