// What a configuration step (getServers, getBrowseConfig, getStreamConfig)
// does with the reply's "IspApi" block: the endpoints of the provider calls,
// the run configuration for the ISP API steps, the running test's ispApi part
// and the step that comes next. Everything is returned as values; the step
// stores them.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "engine/api/test/test_isp_api_data.h"
#include "engine/system/isp_api/isp_api_run.h"
#include "engine/web_service/replies/isp_api.h"

namespace isp_api {

// A step id of a test chain.
using StepId = std::uint16_t;

// "GET" gives the client's GET, "POST" its POST; headers, payload and time-out
// are copied and the URL left empty. Error: "Unknown http method".
std::expected<web_service::UrlEndpoint, std::string> ispApiEndpoint(
    const web_service::UrlRequest& call);

struct IspApiPreparation {
    StepId next = 0;
    // Both present when the block was taken: the step keeps `run` for the ISP
    // API steps and sets the running test's ispApi to `ispApi`. Both absent:
    // nothing changes.
    std::optional<web_service::IspApiRun> run;
    std::optional<zelto::pimpl::TestIspApi> ispApi;
};

// With no block, or a run configuration already held (`current`): `next` and
// nothing else. Otherwise the start call (its URL parsed) and the end call
// (its URL kept as text in endUrl) are prepared, and the chain goes on with
// `ispApiStep` when there is a start call, else with `next`. Errors: an
// unknown method of either call, or the URL parser's text for a start URL that
// does not parse; nothing is prepared then.
std::expected<IspApiPreparation, std::string> prepareIspApi(
    const std::optional<web_service::IspApi>& block, std::uint32_t ipVersion, StepId next,
    StepId ispApiStep, const std::optional<web_service::IspApiRun>& current);

}  // namespace isp_api
