/*
 * Translates the configuration reply's provider block into what the later steps need: endpoints to
 * send, a record to show and the next step id. Everything is built in local values and returned
 * together, so an error on the way leaves the caller with nothing half prepared. The start URL
 * must parse now, while the end URL is carried as text because it may still hold a placeholder.
 */
#include "engine/system/isp_api/prepare_isp_api.h"

#include <utility>

#include "engine/network/socket/address_family.h"

namespace isp_api {

std::expected<web_service::UrlEndpoint, std::string> ispApiEndpoint(
    const web_service::UrlRequest& call) {
    web_service::UrlEndpoint endpoint;
    switch (call.method) {
        case web_service::UrlMethod::Get:
            endpoint.method = network::http::Method::Get;
            break;
        case web_service::UrlMethod::Post:
            endpoint.method = network::http::Method::Post;
            break;
        default:
            // Any method other than GET and POST stops here, so endpoints that get past this point
            // carry one the sender accepts.
            return std::unexpected(std::string("Unknown http method"));
    }
    endpoint.headers = call.headers;
    endpoint.payload = call.payload;
    endpoint.timeout = call.timeout;
    return endpoint;
}

std::expected<IspApiPreparation, std::string> prepareIspApi(
    const std::optional<web_service::IspApi>& block, std::uint32_t ipVersion, StepId next,
    StepId ispApiStep, const std::optional<web_service::IspApiRun>& current) {
    // A run already held wins over a new block, which keeps a later configuration step from
    // discarding an end URL the start call has completed.
    if (current || !block) {
        return IspApiPreparation{.next = next, .run = std::nullopt, .ispApi = std::nullopt};
    }

    web_service::IspApiRun run;
    run.apiSpec = block->apiSpec;
    if (block->apiStartCall) {
        auto start = ispApiEndpoint(*block->apiStartCall);
        if (!start) {
            return std::unexpected(std::move(start.error()));
        }
        auto url = network::Url::parse(block->apiStartCall->url);
        if (!url) {
            return std::unexpected(std::move(url.error()));
        }
        start->url = std::move(*url);
        run.start = std::move(*start);
    }
    if (block->apiEndCall) {
        auto end = ispApiEndpoint(*block->apiEndCall);
        if (!end) {
            return std::unexpected(std::move(end.error()));
        }
        // Parsed only once the start call has completed it.
        run.end = std::move(*end);
        // Kept beside the endpoint, whose own URL stays empty until updateEndCallUrl fills it.
        run.endUrl = block->apiEndCall->url;
    }
    run.family = utils::network::address_family_of_ip_version(ipVersion);

    zelto::pimpl::TestIspApi ispApi;
    ispApi.apiSpec = block->apiSpec;
    // Absent texts become empty ones, so the record does not tell a missing field from an empty
    // one.
    ispApi.ipv4 = block->ipv4.value_or("");
    ispApi.ipv6 = block->ipv6.value_or("");
    ispApi.authStatus = block->apiAuthStatus.value_or("");
    ispApi.authStatusCode = block->apiAuthStatusCode;
    ispApi.authError = block->apiAuthError.value_or("");
    ispApi.authTime = block->apiAuthTime;

    // Chosen before the run is moved into the result. A block with only an end call goes on with
    // the ordinary next step, though its run is still returned.
    const StepId chosen = run.start ? ispApiStep : next;
    return IspApiPreparation{.next = chosen, .run = std::move(run), .ispApi = std::move(ispApi)};
}

}  // namespace isp_api
