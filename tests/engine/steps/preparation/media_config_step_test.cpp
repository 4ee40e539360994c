// Steps 16 and 22 against the local web service: the browse and stream
// configurations merged into the running test, the run's pages and stream
// plan, the disabled tests, the ISP API variants and the refusals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config_step_fixture.h"
#include "engine/steps/preparation/browse_config_step.h"
#include "engine/steps/preparation/stream_config_step.h"

namespace preparation_test {
namespace {

using test_manager::step::FullTestGetBrowseConfigStep;
using test_manager::step::FullTestGetStreamConfigStep;
using test_manager::step::GetBrowseConfigStep;
using test_manager::step::GetStreamConfigStep;
using zelto_test::peers::WebServiceReply;

constexpr StepId kBrowseSuccessor = 19;
constexpr StepId kStreamSuccessor = 25;

// An ISP API block with a start call and no end call, enough to send an alone form to its start
// step. Headers is an explicit object because an empty pair of braces would become null in
// nlohmann::json.
nlohmann::json isp_api_with_start() {
    return {{"ApiSpec", "X"},
            {"ApiAuthStatusCode", 0},
            {"ApiAuthTime", 0},
            {"ApiStartCall",
             {{"Url", "https://isp.example/start"},
              {"Method", "GET"},
              {"Headers", nlohmann::json::object()},
              {"Payload", ""},
              {"Timeout", 3000}}}};
}

class MediaConfigTest : public ConfigStepTest {
protected:
    // The four steps take the same constructor arguments, so one template builds them. The step is
    // gone when this returns, so the tests read its effects from data and run_state.
    template <class S>
    BaseStep::Result run_step(StepId successor) {
        S step(&owner, &events, &data, &run_state, successor, refresh_network, manager.get(),
               false);
        return execute(step);
    }
    zelto::pimpl::TestConfig& config() { return data.test->config; }
};

TEST_F(MediaConfigTest, ABrowseReplyGivesThePagesAndTheAutomaticTimeLimits) {
    nlohmann::json reply = default_reply("getBrowseConfig");
    reply["BrowseConfig"]["URLs"] = {{{"Id", 4}, {"Url", "https://a.example/x"}},
                                     {{"Id", 9}, {"Url", "https://b.example/"}}};
    // The host's own limit, which the merge must leave at 8000, while the automatic fcpTimeout is
    // expected to move to 5000.
    config().browse.urlTimeout.fix(8000);
    peer.script("getBrowseConfig", WebServiceReply{.body = reply});

    EXPECT_EQ(run_step<FullTestGetBrowseConfigStep>(kBrowseSuccessor),
              BaseStep::Result(kBrowseSuccessor));

    EXPECT_EQ(recorder.ids, (std::vector<int>{35000, 35010}));
    ASSERT_EQ(run_state.browsePages.size(), 2U);
    EXPECT_EQ(run_state.browsePages[1].id, 9);
    EXPECT_EQ(run_state.browsePages[1].url.text(), "https://b.example/");
    // The pages are kept twice, with their ids in the run state and as plain addresses in the
    // configuration, both in the order of the reply.
    EXPECT_EQ(config().browse.urls.value,
              (std::vector<std::string>{"https://a.example/x", "https://b.example/"}));
    EXPECT_EQ(config().browse.fcpTimeout.value, 5000U);
    EXPECT_EQ(config().browse.urlTimeout.value, 8000U);  // fixed by the host
    ASSERT_TRUE(data.test->browse.has_value());
    EXPECT_EQ(data.test->browse->ipDefaultStack, 4);
}

TEST_F(MediaConfigTest, AStreamReplyGivesThePlanAndSortedResolutions) {
    nlohmann::json reply = default_reply("getStreamConfig");
    // This one member has two effects: ipDefaultStack becomes 6 and the address family of the
    // stream plan becomes IPv6.
    reply["IPVersion"] = 6;
    // Out of order on purpose: 1080, 360, 720 has to come out as 360, 720, 1080.
    reply["StreamConfig"]["PlayResolutions"] = {1080, 360, 720};
    reply["StreamConfig"]["AddHeaders"] = {{"Referer", "https://v.example/"}};
    reply["StreamConfig"]["Video"]["Code"] = "abc";
    reply["StreamConfig"]["Video"]["Provider"] = "youtube";
    peer.script("getStreamConfig", WebServiceReply{.body = reply});
    // Provider and code both differ from the reply's youtube and abc, so the checks show which
    // side won. Being fixed does not protect them, unlike urlTimeout in the browse test.
    config().stream.provider.fix(zelto::StreamProviderType::Url);
    config().stream.code.fix("mine");

    EXPECT_EQ(run_step<FullTestGetStreamConfigStep>(kStreamSuccessor),
              BaseStep::Result(kStreamSuccessor));

    EXPECT_EQ(recorder.ids, (std::vector<int>{36000, 36010}));
    EXPECT_EQ(config().stream.resolutions.value, (std::vector<std::uint16_t>{360, 720, 1080}));
    // The video decides provider and code, whatever the host fixed.
    EXPECT_EQ(config().stream.provider.value, zelto::StreamProviderType::Youtube);
    EXPECT_EQ(config().stream.code.value, "abc");
    ASSERT_TRUE(data.test->stream.has_value());
    EXPECT_EQ(data.test->stream->code, "abc");
    EXPECT_EQ(data.test->stream->ipDefaultStack, 6);
    ASSERT_TRUE(run_state.streamPlan.has_value());
    EXPECT_EQ(run_state.streamPlan->addressFamily, utils::network::AddressFamily::IPv6);
    EXPECT_EQ(run_state.streamPlan->requestHeaders.at("Referer"), "https://v.example/");
}

TEST_F(MediaConfigTest, ADisabledTestGoesToItsDisabledStepWithoutChangingTheTest) {
    for (const char* service : {"getBrowseConfig", "getStreamConfig"}) {
        SCOPED_TRACE(service);
        recorder.ids.clear();
        nlohmann::json reply = default_reply(service);
        reply["Status"] = "DISABLED";
        peer.script(service, WebServiceReply{.body = reply});
        // This has to be a copy: config() refers to the object that the step may change, and
        // comparing that object with itself would prove nothing.
        const zelto::pimpl::TestConfig before = config();

        const bool browse = std::string(service) == "getBrowseConfig";
        const BaseStep::Result result = browse ? run_step<GetBrowseConfigStep>(kBrowseSuccessor)
                                               : run_step<GetStreamConfigStep>(kStreamSuccessor);

        // A disabled reply has a step of its own, 17 for browse and 23 for stream, while a refused
        // reply goes to 36.
        EXPECT_EQ(result, BaseStep::Result(static_cast<StepId>(browse ? 17 : 23)));
        EXPECT_EQ(recorder.ids.size(), 1U);  // the start event only
        EXPECT_EQ(config(), before);
    }
}

TEST_F(MediaConfigTest, TheAloneFormsLeadToTheirIspApiStartStep) {
    struct Case {
        const char* service;
        bool alone;
        StepId next;
    };
    const std::vector<Case> cases = {
        {"getBrowseConfig", true, 18},
        {"getBrowseConfig", false, kBrowseSuccessor},
        {"getStreamConfig", true, 24},
        {"getStreamConfig", false, kStreamSuccessor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.service) + (c.alone ? " alone" : " in a full test"));
        // The alone case leaves an ISP API in the run state. Without this reset the full-test case
        // after it would still find that one, and the last check would fail.
        run_state = test::RunState{};
        nlohmann::json reply = default_reply(c.service);
        reply["IspApi"] = isp_api_with_start();
        peer.script(c.service, WebServiceReply{.body = reply});

        BaseStep::Result result;
        // The step type is a template argument and cannot be picked by a run-time value, hence a
        // branch for each of the four forms.
        if (std::string(c.service) == "getBrowseConfig") {
            result = c.alone ? run_step<GetBrowseConfigStep>(kBrowseSuccessor)
                             : run_step<FullTestGetBrowseConfigStep>(kBrowseSuccessor);
        } else {
            result = c.alone ? run_step<GetStreamConfigStep>(kStreamSuccessor)
                             : run_step<FullTestGetStreamConfigStep>(kStreamSuccessor);
        }
        EXPECT_EQ(result, BaseStep::Result(c.next));
        // The full-test forms get the same reply with the same start call and still leave ispApi
        // unset.
        EXPECT_EQ(run_state.ispApi.has_value(), c.alone);
    }
}

TEST_F(MediaConfigTest, RefusedRepliesLeaveTheSettingsAsTheyWere) {
    struct Case {
        const char* name;
        const char* service;
        std::function<void(nlohmann::json&)> patch;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"a page address that does not parse", "getBrowseConfig",
         [](nlohmann::json& r) {
             // The first address parses and the second does not. The configuration must be
             // unchanged afterwards, so the good page must not be stored either.
             r["BrowseConfig"]["URLs"] = {{{"Id", 1}, {"Url", "https://ok.example/"}},
                                          {{"Id", 2}, {"Url", "no address"}}};
         },
         "failed to parse url no address"},
        {"a video address that does not parse", "getStreamConfig",
         [](nlohmann::json& r) { r["StreamConfig"]["Video"]["URL"] = "bad"; },
         "failed to parse url bad"},
        {"browser fetching without scripts", "getStreamConfig",
         [](nlohmann::json& r) {
             // The mode and the empty list together make the refusal, so both are set here and the
             // case does not depend on the built-in reply.
             r["StreamConfig"]["Video"]["StreamFetchMode"] = "browser";
             r["StreamConfig"]["Video"]["Injections"] = nlohmann::json::array();
         },
         "Browser fetch mode but no injections"},
        {"browser player without a player", "getStreamConfig",
         [](nlohmann::json& r) { r["StreamConfig"]["Video"]["StreamMode"] = "browser"; },
         "Browser mode but no web stream injection"},
        {"the public address moved", "getBrowseConfig",
         [](nlohmann::json& r) { r["IP"] = "192.0.2.9"; }, "IP changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Events and log are cleared for each case, but refreshes is left to add up: a total of 1
        // after the loop shows that four of the five cases did not refresh the network.
        recorder.ids.clear();
        log.clear();
        nlohmann::json reply = default_reply(c.service);
        c.patch(reply);
        peer.script(c.service, WebServiceReply{.body = reply});
        const zelto::pimpl::TestConfig before = config();

        const bool browse = std::string(c.service) == "getBrowseConfig";
        const BaseStep::Result result = browse ? run_step<GetBrowseConfigStep>(kBrowseSuccessor)
                                               : run_step<GetStreamConfigStep>(kStreamSuccessor);

        EXPECT_EQ(result, BaseStep::Result(StepId{36}));
        // The failure event has to be the last one sent, 35030 for browse and 36030 for stream.
        EXPECT_EQ(recorder.ids.back(), browse ? 35030 : 36030);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(config(), before);
        EXPECT_FALSE(run_state.ispApi.has_value());
    }
    EXPECT_EQ(refreshes, 1);  // only the moved address refreshes the network
}

}  // namespace
}  // namespace preparation_test
