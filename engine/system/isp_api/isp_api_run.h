// web_service::UrlEndpoint and web_service::IspApiRun: the ISP API calls of a
// test run as the configuration step prepares them (prepare_isp_api.h) and
// the ISP API steps send them (isp_api_call.h).
//
// Life of a run configuration:
//   prepared    start parsed, end with an empty URL, endReady false
//   start sent  a start call that got a reply (any status) builds the end
//               URL from endUrl; endReady becomes true when it parses
//   end sent    only when endReady (see should_run_end_call)
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/network/http/method.h"
#include "engine/network/socket/address_family.h"
#include "engine/network/url/url.h"

namespace web_service {

// One call ready for the HTTP client.
struct UrlEndpoint {
    network::Url url;
    network::http::Method method = network::http::Method::Get;
    std::map<std::string, std::string> headers;
    std::string payload;
    // Milliseconds, as the reply gave them; 0 means the client's default bound.
    std::int64_t timeout = 0;
};

struct IspApiRun {
    std::string apiSpec;
    std::optional<UrlEndpoint> start;
    std::optional<UrlEndpoint> end;
    bool endReady = false;
    // The end call's URL as configured, completed in place after the start call.
    std::string endUrl;
    // From the reply's "IPVersion" (address_family_of_ip_version).
    utils::network::AddressFamily family = utils::network::AddressFamily::Any;
};

// The switch before the end step: the end call is made only once its URL is built.
inline bool should_run_end_call(const std::optional<IspApiRun>& run) {
    return run && run->endReady;
}

}  // namespace web_service
