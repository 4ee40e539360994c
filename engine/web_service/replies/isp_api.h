// web_service::IspApi and web_service::UrlRequest: the ISP API exchange that
// the getServers, getBrowseConfig and getStreamConfig replies may ask the
// engine to perform, and one HTTP request of it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/web_service/messages/vocabularies.h"
#include "engine/web_service/replies/reply_record.h"

namespace web_service {

// One HTTP request described entirely by the reply: address, method, headers, body and time limit.
struct UrlRequest : ReplyRecord {
    std::string url;
    // Position 0 of the vocabulary, so the method is Get until the reply sets it.
    UrlMethod method{};
    // Holds one value per header name, sorted by name; the reply's header order and repeated names
    // are not kept.
    std::map<std::string, std::string> headers;
    std::string payload;
    // Sixteen bits, so 65,535 is the largest value it can hold.
    std::uint16_t timeout = 0;
};

constexpr auto reply_fields(std::type_identity<UrlRequest>) {
    using R = UrlRequest;
    return std::tuple{
        field("Url", &R::url),         field("Method", &R::method),   field("Headers", &R::headers),
        field("Payload", &R::payload), field("Timeout", &R::timeout),
    };
}

// Addresses, authentication outcome and up to two requests. The status code and the time are plain
// numbers that start at 0, so 0 alone does not show whether authentication took place.
struct IspApi : ReplyRecord {
    std::string apiSpec;
    std::optional<std::string> ipv4;
    std::optional<std::string> ipv6;
    std::optional<std::string> apiAuthStatus;
    std::uint16_t apiAuthStatusCode = 0;
    std::optional<std::string> apiAuthError;
    std::uint64_t apiAuthTime = 0;
    // The start and end requests are independent: either may be present without the other, so test
    // each before using it.
    std::optional<UrlRequest> apiStartCall;
    std::optional<UrlRequest> apiEndCall;
};

constexpr auto reply_fields(std::type_identity<IspApi>) {
    using R = IspApi;
    return std::tuple{
        field("ApiSpec", &R::apiSpec),
        field("Ipv4", &R::ipv4),
        field("Ipv6", &R::ipv6),
        field("ApiAuthStatus", &R::apiAuthStatus),
        field("ApiAuthStatusCode", &R::apiAuthStatusCode),
        field("ApiAuthError", &R::apiAuthError),
        field("ApiAuthTime", &R::apiAuthTime),
        field("ApiStartCall", &R::apiStartCall),
        field("ApiEndCall", &R::apiEndCall),
    };
}

}  // namespace web_service
