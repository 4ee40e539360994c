// Sending the ISP API calls of a run: the exchange itself (sendIspApiCall)
// and the whole call as the start and end steps make it (runIspApiCall).
//
// The call's "Timeout" bounds the whole exchange (resolution, connect,
// request and reply); a call without one is bounded by kDefaultCallTimeoutMs.
// A provider that accepts the request and never answers therefore ends as a
// time-out (error 3), and the run goes on. Cancelling the caller's context
// ends the exchange with error 4.
#pragma once

#include <cstdint>

#include "engine/api/test/test_isp_api_data.h"
#include "engine/network/client/session_options.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/system/isp_api/isp_api_response.h"
#include "engine/system/isp_api/isp_api_run.h"

namespace isp_api {

// The bound of a call whose "Timeout" is 0: the client's connect time-out.
inline constexpr std::int64_t kDefaultCallTimeoutMs = 15000;

struct IspApiExchange {
    IspApiOutcome outcome;
    std::int64_t durationMicros = 0;
};

// One exchange over `family`: a GET, or a POST of the payload, with the
// endpoint's headers; any other method fails with error 9 without sending.
// Logs "request to {} (header: {})" (GET) or "request to {} (header: {}) with
// payload {}" (POST) at debug level on "step", secrets masked. `session`
// supplies everything else (a test's socket factory, for instance).
utils::async::Task<IspApiExchange> sendIspApiCall(web_service::UrlEndpoint endpoint,
                                                  utils::network::AddressFamily family,
                                                  utils::event_loop::AsyncContext* context,
                                                  network::http::SessionOptions session = {});

// The start or end call of `run`, when it has one: sends it and records the
// outcome in test.apiStartResp or test.apiEndResp (onIspApiResponse). False
// when the run has no such call and nothing was sent. `run` and `test` must
// outlive the task.
utils::async::Task<bool> runIspApiCall(IspApiCall call, web_service::IspApiRun& run,
                                       zelto::pimpl::TestIspApi& test,
                                       utils::event_loop::AsyncContext* context,
                                       network::http::SessionOptions session = {});

}  // namespace isp_api
