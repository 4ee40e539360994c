/*
 * Turns the result of an exchange into the record the test keeps, then lets a successful start
 * call prepare the end call. Replies and failures share one record type; a failure is told apart
 * by small status codes that stand in for an HTTP status. The record is stored before the end URL
 * is built, because that step reads the body from the stored record.
 */
#include "engine/system/isp_api/isp_api_response.h"

#include <algorithm>
#include <string>

#include "engine/runtime/logging/engine_loggers.h"
#include "engine/system/isp_api/end_call_url.h"
#include "engine/system/isp_api/log_masking.h"

namespace isp_api {

zelto::pimpl::TestIspApiUrlResp buildIspApiUrlResponse(const IspApiOutcome& outcome,
                                                       std::int64_t durationMicros,
                                                       const web_service::UrlEndpoint& endpoint) {
    zelto::pimpl::TestIspApiUrlResp record;
    record.url = endpoint.url.text();
    record.method = std::string(network::http::httpMethodName(endpoint.method));
    auto& log = logging::loggers::step();

    // URL and method are already filled in, so a failed call still shows what was attempted;
    // headers, body and time keep their defaults.
    if (!outcome) {
        const network::http::Error& error = outcome.error();
        log->error("isp api failed with error: {}", error.message);
        const bool timedOut = error.code == network::http::ErrorCode::Timeout;
        record.statusCode =
            timedOut ? zelto::pimpl::kIspApiStatusTimeout : zelto::pimpl::kIspApiStatusError;
        record.statusMessage = timedOut ? "TIMEOUT" : "ERROR";
        return record;
    }

    const network::http::Response& reply = *outcome;
    record.statusCode = reply.status();
    record.statusMessage = std::string(reply.reason());
    for (const auto& [name, value] : reply.headers()) {
        // Repeated lines of one name are combined as HTTP allows, in the order received.
        auto [entry, inserted] = record.headers.try_emplace(std::string(name), value);
        // The first line of a name creates the entry and later ones are appended: values "a" and
        // "b" become "a, b".
        if (!inserted) {
            entry->second.append(", ").append(value);
        }
    }
    record.body = reply.body();
    // Clamped before the conversion, since a negative duration would turn into a huge unsigned
    // number. The division drops the remainder, so 1999 microseconds are kept as 1 ms.
    record.time = static_cast<std::uint32_t>(std::max<std::int64_t>(durationMicros, 0) / 1000);
    if (log->should_log(spdlog::level::debug)) {
        log->debug("isp api response [{}] {}", record.statusCode, body_for_log(record.body));
    }
    return record;
}

void onIspApiResponse(IspApiCall call, std::optional<zelto::pimpl::TestIspApiUrlResp>& destination,
                      const IspApiOutcome& outcome, std::int64_t durationMicros,
                      const web_service::UrlEndpoint& endpoint, web_service::IspApiRun& run) {
    destination = buildIspApiUrlResponse(outcome, durationMicros, endpoint);
    // The test is for a reply and not for a good status: a 404 also goes on to the URL step, while
    // a time-out leaves the run as it was.
    if (call == IspApiCall::Start && outcome) {
        updateEndCallUrl(destination->body, run);
    }
}

}  // namespace isp_api
