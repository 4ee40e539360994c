// Step 3 against the local web service: what a getServers reply leaves in
// the running test and the run state, where the run goes next, and how each
// failure is reported.
#include "engine/steps/preparation/speed_get_config_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_step_fixture.h"

namespace preparation_test {
namespace {

using test_manager::step::SpeedGetConfigStep;
using zelto_test::peers::WebServiceReply;

// Scripts getServers replies and checks what the step makes of them: the merged speed settings,
// the servers, the pool and the next step. servers_reply() builds a good reply from the peer's
// built-in one, a test patches it, script_reply() puts it on the peer, and run_step() executes the
// step until it ends. The step sends its start event before it builds the request, then merges the
// reply and decides the way on: the given successor, step 4 for an ISP API start call, or 36 after
// a failure.
constexpr StepId kSuccessor = 5;
constexpr std::uint32_t kSpeedMask = 7;  // download, upload, latency

class SpeedGetConfigTest : public ConfigStepTest {
protected:
    // The skip flag is set to true for every run here, and the check of dontSendResult in the
    // request relies on it. The step is destroyed on return, so the tests look at data and
    // run_state.
    BaseStep::Result run_step(std::uint32_t mask = kSpeedMask) {
        SpeedGetConfigStep step(&owner, &events, &data, &run_state, kSuccessor, refresh_network,
                                manager.get(), mask, /*skip_results_send=*/true);
        return execute(step);
    }

    void script_reply(const nlohmann::json& body) {
        peer.script("getServers", WebServiceReply{.body = body});
    }

    // Two servers: the first over HTTPS with a query in its download
    // address, the second without a usable download address.
    nlohmann::json servers_reply() {
        nlohmann::json reply = default_reply("getServers");
        // Both servers start as copies of the built-in entry, so members that are not set below
        // keep its values. at(0) throws if the built-in list is empty.
        const nlohmann::json entry = reply["ServerList"].at(0);
        nlohmann::json first = entry;
        first["Id"] = 11;
        first["Name"] = "first";
        first["IPVersion"] = 4;
        first["DownloadURL"] = "https://127.0.0.1:8443/speed/download?x=1";
        first["UploadURL"] = "https://127.0.0.1:8443/speed/upload";
        first["LatencyURL"] = "https://127.0.0.1:8443/speed/latency";
        nlohmann::json second = entry;
        second["Id"] = 12;
        second["Name"] = "second";
        second["IPVersion"] = 6;
        second["DownloadURL"] = "";
        reply["ServerList"] = nlohmann::json::array({first, second});
        return reply;
    }

    zelto::pimpl::TestConfigSpeed& speed() { return data.test->config.speed; }
};

TEST_F(SpeedGetConfigTest, AnAcceptedReplyIsMergedAndStoredForTheSpeedPhases) {
    nlohmann::json reply = servers_reply();
    // Left out to show the fallback: latencyMinimalWindow is still expected to be 100.
    reply["SpeedConfig"]["Latency"].erase("MinimalWindow");
    reply["SpeedConfig"]["Download"]["Threads"] = 6;
    // Fixed before the step runs, so the merge must leave it at 2, while the automatic download
    // threads take the reply's 6.
    speed().upload.threads.fix(2);
    script_reply(reply);

    EXPECT_EQ(run_step(), BaseStep::Result(kSuccessor));

    EXPECT_EQ(recorder.ids, (std::vector<int>{31100, 31110}));
    // Servers in reply order; a server without a usable download address
    // stays, without TCP statistics.
    ASSERT_EQ(run_state.servers.size(), 2U);
    EXPECT_EQ(run_state.servers[0].id, 11U);
    EXPECT_EQ(run_state.servers[1].id, 12U);
    ASSERT_EQ(run_state.tcpInfoUrls.size(), 1U);
    // Scheme, host and port come from the server's download address; its path /speed/download and
    // its query x=1 are replaced by /tcpinfo.
    EXPECT_EQ(run_state.tcpInfoUrls[0].text(), "https://127.0.0.1:8443/tcpinfo");
    EXPECT_TRUE(log.contains("invalid downlaod url "));
    // The protocol follows the first server while it is automatic.
    EXPECT_EQ(speed().protocol.value, zelto::ProtocolType::Https);
    EXPECT_TRUE(speed().protocol.automatic);
    ASSERT_TRUE(run_state.pool.has_value());
    ASSERT_TRUE(data.test->speed.has_value());
    // The pool is stored in the run state and in the running test, and the two must agree.
    EXPECT_EQ(data.test->speed->pool, *run_state.pool);
    EXPECT_EQ(data.test->speed->ipDefaultStack, 4);
    // Automatic settings take the reply's values, fixed ones stay.
    EXPECT_EQ(speed().download.threads.value, 6);
    EXPECT_EQ(speed().upload.threads.value, 2);
    EXPECT_EQ(run_state.upload.maxThreads, 8U);
    EXPECT_EQ(run_state.upload.maxBlockSize, 1048576U);
    EXPECT_EQ(run_state.upload.bitrateThreshold, 17000U);
    EXPECT_FLOAT_EQ(run_state.latencyThreshold, 0.5F);
    EXPECT_EQ(run_state.latencyMinimalWindow, 100);
    EXPECT_TRUE(log.contains("[step] [info] speed test run on pool id 1, with servers:"));
    EXPECT_TRUE(
        log.contains("\t first (ip : 4) https://127.0.0.1:8443/speed/download?x=1 "
                     "https://127.0.0.1:8443/speed/upload https://127.0.0.1:8443/speed/latency"));

    // The request carried the run's settings.
    const auto requests = peer.requests_of("getServers");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].body["dontSendResult"], true);
    // The request goes out with pool id 0, although the run ends up on pool 1: the pool in use is
    // learned from the reply.
    EXPECT_EQ(requests[0].body["poolId"], 0);
}

TEST_F(SpeedGetConfigTest, AnIspApiTestWithAStartCallLeadsToItsStartStep) {
    struct Case {
        const char* name;
        bool start_call;
        bool already_set_up;
        StepId next;
    };
    const std::vector<Case> cases = {
        {"start call", true, false, 4},
        {"no start call", false, false, kSuccessor},
        {"the run set it up already", true, true, kSuccessor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ISP API of the first case, with its start call, would otherwise still be there in
        // the second case, which expects none. data.test keeps its own, so that one is cleared
        // too, and the check below proves that this case filled it.
        run_state = test::RunState{};
        data.test->ispApi.reset();
        if (c.already_set_up) {
            // A marker that differs from the ApiSpec of the reply: the check below shows that an
            // ISP API set up earlier is kept, and the run does not go through the start step
            // again.
            run_state.ispApi.emplace().apiSpec = "earlier";
        }
        nlohmann::json reply = servers_reply();
        // The end call is present in all three cases and does not lead to step 4 by itself. Its
        // address is accepted with the placeholder {UNIQUE_ID} still in it.
        reply["IspApi"] = {{"ApiSpec", "FR-ARCEP-V1"},
                           {"ApiAuthStatusCode", 0},
                           {"ApiAuthTime", 0},
                           {"ApiEndCall",
                            {{"Url", "https://isp.example/end/{UNIQUE_ID}"},
                             {"Method", "POST"},
                             {"Headers", nlohmann::json::object()},
                             {"Payload", ""},
                             {"Timeout", 3000}}}};
        if (c.start_call) {
            reply["IspApi"]["ApiStartCall"] = {{"Url", "https://isp.example/start"},
                                               {"Method", "GET"},
                                               {"Headers", {{"X-Key", "k"}}},
                                               {"Payload", ""},
                                               {"Timeout", 3000}};
        }
        script_reply(reply);

        EXPECT_EQ(run_step(), BaseStep::Result(c.next));
        ASSERT_TRUE(run_state.ispApi.has_value());
        if (c.already_set_up) {
            EXPECT_EQ(run_state.ispApi->apiSpec, "earlier");
        } else {
            EXPECT_EQ(run_state.ispApi->apiSpec, "FR-ARCEP-V1");
            EXPECT_EQ(run_state.ispApi->start.has_value(), c.start_call);
            EXPECT_TRUE(data.test->ispApi.has_value());
        }
    }
}

TEST_F(SpeedGetConfigTest, FailuresAreReportedAndSendTheRunToItsEnd) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> patch;
        int event;
    };
    // The event tells three kinds of failure apart: 31140 for an unknown pool, 31141 when the test
    // is disabled or no server is offered, and 31130 for a moved address or a start call that
    // cannot be read.
    const std::vector<Case> cases = {
        {"pool not found", [](nlohmann::json& r) { r["Status"] = "POOL_NOT_FOUND"; }, 31140},
        {"disabled", [](nlohmann::json& r) { r["Status"] = "DISABLED"; }, 31141},
        {"no servers", [](nlohmann::json& r) { r["ServerList"] = nlohmann::json::array(); }, 31141},
        {"the public address moved", [](nlohmann::json& r) { r["IP"] = "192.0.2.7"; }, 31130},
        {"an ISP API start call that does not parse",
         [](nlohmann::json& r) {
             // The servers in this reply are good, yet an ISP API start call whose address cannot
             // be parsed fails the whole step.
             r["IspApi"] = {{"ApiSpec", ""},
                            {"ApiAuthStatusCode", 0},
                            {"ApiAuthTime", 0},
                            {"ApiStartCall",
                             {{"Url", "no address"},
                              {"Method", "GET"},
                              {"Headers", nlohmann::json::object()},
                              {"Payload", ""},
                              {"Timeout", 3000}}}};
         },
         31130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.ids.clear();
        nlohmann::json reply = servers_reply();
        c.patch(reply);
        script_reply(reply);

        EXPECT_EQ(run_step(), BaseStep::Result(StepId{36}));
        // Exactly two events: the success event 31110 must not slip in before the failure is
        // noticed.
        EXPECT_EQ(recorder.ids, (std::vector<int>{31100, c.event}));
    }
}

TEST_F(SpeedGetConfigTest, AWebServiceFailureIsLoggedAndReported) {
    // An HTTP error takes the place of a reply. It is reported with 31130, like a moved address,
    // and the server list stays empty.
    peer.script("getServers", WebServiceReply{.status = 500});

    EXPECT_EQ(run_step(), BaseStep::Result(StepId{36}));

    EXPECT_TRUE(recorder.contains(31130));
    EXPECT_TRUE(log.contains("getServers error "));
    EXPECT_TRUE(run_state.servers.empty());
}

TEST_F(SpeedGetConfigTest, AnEmptyServerListStillChangesTheAutomaticSettings) {
    nlohmann::json reply = servers_reply();
    reply["ServerList"] = nlohmann::json::array();
    // The settings are merged although the empty list ends the step with 31141, so the 3 has to
    // arrive. The order matters: checking the servers before the merge would break this. The
    // result is ignored because the table of failures above covers it.
    reply["SpeedConfig"]["Download"]["Threads"] = 3;
    script_reply(reply);

    run_step();

    EXPECT_EQ(speed().download.threads.value, 3);
}

TEST_F(SpeedGetConfigTest, TheRequestGoesToTheEndpointOfThePoolsIpVersion) {
    speed().poolIpVersion.value = 4;  // automatic, used all the same
    script_reply(servers_reply());

    EXPECT_EQ(run_step(), BaseStep::Result(kSuccessor));

    const auto requests = peer.requests_of("getServers");
    ASSERT_EQ(requests.size(), 1U);
    // Version 4 in the pool settings has to bring the request to the peer's IPv4 endpoint.
    EXPECT_FALSE(requests[0].ipv6);
}

TEST_F(SpeedGetConfigTest, ARequestThatCannotBeBuiltIsNotSent) {
    // No request can be built for this type, so the step fails before it asks the web service, and
    // the peer must not have seen a request.
    data.test->config.type.value = zelto::TestType::None;

    EXPECT_EQ(run_step(), BaseStep::Result(StepId{36}));

    // The start event is sent before the request is built, so it is recorded here too, followed
    // directly by the failure.
    EXPECT_EQ(recorder.ids, (std::vector<int>{31100, 31130}));
    EXPECT_TRUE(log.contains("getServers request error Invalid test type"));
    EXPECT_TRUE(peer.requests_of("getServers").empty());
}

}  // namespace
}  // namespace preparation_test
