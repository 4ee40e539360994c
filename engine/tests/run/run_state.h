// test::RunState: the step state that every step of one test run shares, and
// test::TestPart, the part of the run a step belongs to.
//
// The run's test::TestRunner owns one and replaces it with a fresh default
// one at the start of every run, so each run begins from the values below.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/info/info_pool_data.h"
#include "engine/network/url/url.h"
#include "engine/system/isp_api/isp_api_run.h"
#include "engine/tests/run/extended_parameters.h"
#include "engine/tests/run/stream_plan.h"
#include "engine/web_service/builders/browse_page.h"
#include "engine/web_service/replies/pool_and_server.h"

namespace test {

enum class TestPart : std::uint32_t {
    None = 0,  // no step has run yet in this run
    Preparation = 1,
    Speed = 2,
    Browse = 3,
    Stream = 4,
    Closing = 5,
    WaitingForNextTest = 6,
};

// The upload phase's thread and part-size control. The speed configuration
// step replaces the whole block from the getServers reply.
struct UploadTuning {
    std::uint64_t maxBlockSize = 0;
    std::uint32_t maxThreads = 0;
    // The length of the upload payload the data generation step makes.
    std::uint32_t randomBufferSize = 65535;
    // The upload phase's starting part size when not 0 (overrides the one
    // derived from the thread count or the file size).
    std::int64_t globalPartSize = 0;
    std::uint64_t elapsedTimeThreshold = 0;
    std::uint64_t bitrateThreshold = 17000;  // bytes per millisecond
    std::uint16_t connectionTimeThreshold = 3;
};

// A transfer phase's "zelto-Connection-ID", set before the phase runs.
// `echoed`: the last reply of every task of the phase carried it back, so the
// servers' TCP statistics can be asked for by it.
struct PhaseConnectionId {
    std::string value;
    bool echoed = false;
};

struct RunState {
    // The pool and the measurement servers chosen for the run by the speed
    // configuration step; the transfer phases spread their connections over
    // `servers`.
    std::optional<zelto::pimpl::InfoPool> pool;
    std::vector<web_service::Server> servers;
    std::optional<web_service::Server> server;

    UploadTuning upload;
    PhaseConnectionId downloadConnectionId;
    PhaseConnectionId uploadConnectionId;
    // The bytes every upload part carries (repeated as needed), made by the
    // upload data generation step.
    std::string uploadPayload;

    float latencyThreshold = 0.0F;
    std::uint16_t latencyMinimalWindow = 0;
    // System time in 100-ns ticks since 1970, set when the run starts.
    std::int64_t startTime = 0;
    // Set by the engine's event handler to end the series after this run.
    bool stopSeries = false;
    // Written by every step as it starts; an interrupt marks the statuses of
    // the test's parts from it.
    TestPart stage = TestPart::None;

    // Read by the configuration analysis from the configuration's metadata;
    // the speed configuration applies it over the web service's values.
    std::optional<ExtendedParameters> extendedParameters;
    // One "/tcpinfo" address per server of `servers` whose download address
    // parsed, in the same order (so possibly shorter than `servers`).
    std::vector<network::Url> tcpInfoUrls;
    // The ISP API calls of the run, set up by the first configuration step
    // whose reply describes them; the ISP API steps send them.
    std::optional<web_service::IspApiRun> ispApi;
    // The pages the browsing test loads, in order.
    std::vector<web_service::BrowsePage> browsePages;
    // The video and request details of the streaming test.
    std::optional<StreamPlan> streamPlan;
};

}  // namespace test
