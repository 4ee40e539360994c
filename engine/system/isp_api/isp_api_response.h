// The record of one ISP API exchange (TestIspApiUrlResp) as the test keeps it,
// built from what the HTTP client gave:
//
//   outcome              statusCode    statusMessage   headers, body   time
//   reply                its status    reason phrase   copied          duration ms
//   error 3 (time-out)   1             "TIMEOUT"       empty           0
//   any other error      2             "ERROR"         empty           0
//
// The status is kept whole (404 stays 404). Log lines go to "step": the reply
// at debug level with its body masked (log_masking.h), a failure at error
// level.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>

#include "engine/api/test/test_isp_api_data.h"
#include "engine/network/http/error.h"
#include "engine/network/http/response.h"
#include "engine/system/isp_api/isp_api_run.h"

namespace isp_api {

using IspApiOutcome = std::expected<network::http::Response, network::http::Error>;

// Which of the two calls of a run.
enum class IspApiCall { Start, End };

// `durationMicros` is the exchange's length; only a reply keeps it.
zelto::pimpl::TestIspApiUrlResp buildIspApiUrlResponse(const IspApiOutcome& outcome,
                                                       std::int64_t durationMicros,
                                                       const web_service::UrlEndpoint& endpoint);

// Replaces `destination` with the exchange's record; after a start call that
// got a reply, whatever its status, also builds the end call's URL in `run`.
void onIspApiResponse(IspApiCall call, std::optional<zelto::pimpl::TestIspApiUrlResp>& destination,
                      const IspApiOutcome& outcome, std::int64_t durationMicros,
                      const web_service::UrlEndpoint& endpoint, web_service::IspApiRun& run);

}  // namespace isp_api
