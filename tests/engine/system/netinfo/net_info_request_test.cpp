// The network-information refresh against the local web service: the
// per-family exchanges and the records they write (the families' measured
// ports among them), the events of a real change, the results 0, 1 and 3, and
// a restart that cancels the refresh before it.
#include "engine/system/netinfo/net_info_request.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/runtime/logging/engine_loggers.h"
#include "net_info_fixture.h"
#include "support/logger_lines.h"

namespace {

using net_info_test::NetInfoTest;
using utils::network::AddressFamily;
using web_service_test::log_lines;
using zelto_test::peers::WebServiceReply;
using namespace std::chrono_literals;

// Drives NetInfoRequest on the fixture's event loop and reads back what it leaves behind: the
// requests the local peer received, the records in data, the recorded event ids and the families
// whose probe was started. refresh() runs one refresh to its result, while the tests of
// overlapping refreshes call restart(), wait() and cancel() themselves. A refresh ends with 0 even
// if its exchanges failed, with 1 if it was cancelled or replaced, and with 3 if its request could
// not be built. Scripted replies are used up in order, and later requests get the peer's default
// reply.
constexpr int kChangeIpv4 = 27200;
constexpr int kChangeIpv6 = 27210;
constexpr int kLocationUpdated = 24000;
constexpr int kNetworkUpdated = 26100;

TEST_F(NetInfoTest, BothFamiliesAskTheirOwnEndpointAndFillTheirRecords) {
    ASSERT_TRUE(peer.has_ipv6());
    // Set to false first, so that a refresh that marked the service as alive would show.
    data.info.infraCheck.alive = false;
    EXPECT_EQ(refresh(AddressFamily::Any), 0);
    EXPECT_FALSE(data.info.infraCheck.alive) << "netInfo leaves the infrastructure record alone";

    const auto requests = peer.requests_of("netInfo");
    ASSERT_EQ(requests.size(), 2u);
    // The two families may arrive in either order, so the test asks only that one request came
    // over IPv6 and the other did not.
    EXPECT_NE(requests[0].ipv6, requests[1].ipv6);
    for (const auto& request : requests) {
        EXPECT_EQ(request.body.value("token", ""), *tokens.answer);
        EXPECT_EQ(request.body.value("networkType", ""), "ethernet");
    }

    ASSERT_TRUE(data.network.ipV4 && data.network.ipV6);
    EXPECT_TRUE(data.network.ipV4->available);
    EXPECT_EQ(data.network.ipV4->address, "127.0.0.1");
    EXPECT_EQ(data.network.ipV4->asn, "64512");
    EXPECT_EQ(data.network.ipV4->ispName, "Loopback Networks");
    EXPECT_EQ(data.network.ipV4->ispCountry, "FR");
    EXPECT_TRUE(data.network.ipV6->available);
    EXPECT_EQ(data.network.ipV6->address, "::1");
    // Both records are available now, and IPv4 takes precedence as the default stack.
    EXPECT_EQ(data.network.ipDefaultStack, 4);
    ASSERT_TRUE(data.location);
    EXPECT_EQ(data.location->type, zelto::LocationType::GeoIp);
    EXPECT_EQ(data.location->latitude, 48.8566);

    EXPECT_EQ(recorder.count(kChangeIpv4), 1);
    EXPECT_EQ(recorder.count(kChangeIpv6), 1);
    // Each family's reply updates the location once. With one change event per family and the
    // closing kNetworkUpdated, that makes 1 + 1 + 2 + 1 = 5 events.
    EXPECT_EQ(recorder.count(kLocationUpdated), 2);
    ASSERT_EQ(recorder.ids.size(), 5u);
    // The closing event must come last, so that its listeners find both families' records already
    // written.
    EXPECT_EQ(recorder.ids.back(), kNetworkUpdated);
    EXPECT_EQ(probes.size(), 2u);
}

TEST_F(NetInfoTest, OnlyTheFamiliesAskedForAreSentAndSetTheDefaultStack) {
    struct Case {
        AddressFamily families;
        bool ipv4_available_before;
        std::size_t ipv4_requests;
        std::size_t ipv6_requests;
        std::uint8_t stack;
    };
    const Case cases[] = {
        {AddressFamily::IPv4, false, 1, 0, 4},
        {AddressFamily::IPv6, false, 0, 1, 6},
        {AddressFamily::IPv6, true, 0, 1, 4},  // an IPv4 record still available wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_underlying(c.families));
        // Both records are made anew for each case. Otherwise the IPv4 record filled by the first
        // case would still be available in the second and turn its expected stack of 6 into 4.
        data.network.ipV4.emplace().available = c.ipv4_available_before;
        data.network.ipV6.emplace();
        // The peer's list grows over the whole test, so each case counts from where the one before
        // it ended.
        const std::size_t before = peer.requests_of("netInfo").size();
        recorder.ids.clear();
        probes.clear();

        EXPECT_EQ(refresh(c.families), 0);

        const auto requests = peer.requests_of("netInfo");
        ASSERT_EQ(requests.size(), before + c.ipv4_requests + c.ipv6_requests);
        if (requests.size() > before) {
            EXPECT_EQ(requests.back().ipv6, c.ipv6_requests == 1);
        }
        EXPECT_EQ(data.network.ipDefaultStack, c.stack);
        // The list is built from the case's single family, so a row with AddressFamily::Any would
        // not fit here.
        EXPECT_EQ(probes, std::vector<AddressFamily>{c.families});
        EXPECT_EQ(recorder.ids.back(), kNetworkUpdated);
    }
}

TEST_F(NetInfoTest, TheChangeEventFollowsOnlyARealChange) {
    const auto isp = [](nlohmann::json changes) {
        nlohmann::json isp = {{"IP", "198.51.100.4"}, {"IPReverse", "dsl-4.example.net"},
                              {"IPVersion", 4},       {"Name", "Example Telecom"},
                              {"Techno", "DSL"},      {"ASN", "AS64500"}};
        for (const auto& [key, value] : changes.items()) {
            if (value.is_null()) {
                isp.erase(key);
            } else {
                isp[key] = value;
            }
        }
        return nlohmann::json{{"DateTime", "2024-01-01 00:00:00"}, {"ISP", isp}};
    };
    struct Case {
        const char* name;
        nlohmann::json first;
        nlohmann::json second;
        bool second_changes;
    };
    const Case cases[] = {
        {"identical replies", isp({}), isp({}), false},
        {"identical replies without Techno", isp({{"Techno", nullptr}}), isp({{"Techno", nullptr}}),
         false},
        {"identical replies without IPReverse", isp({{"IPReverse", nullptr}}),
         isp({{"IPReverse", nullptr}}), false},
        {"identical numeric ASN", isp({{"ASN", 64500}}), isp({{"ASN", 64500}}), false},
        {"another address", isp({}), isp({{"IP", "198.51.100.5"}}), true},
        {"another technology", isp({}), isp({{"Techno", "FTTH"}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty record makes the first reply of every case a change, so the count below starts
        // from 1.
        data.network.ipV4.emplace();
        // One reply for each of the two refreshes; both are used up within the case, so none is
        // left for the next.
        peer.script("netInfo", {.body = c.first});
        peer.script("netInfo", {.body = c.second});
        recorder.ids.clear();

        EXPECT_EQ(refresh(AddressFamily::IPv4), 0);
        EXPECT_EQ(refresh(AddressFamily::IPv4), 0);

        // The first refresh accounts for one event and the second adds one only if a fact differs,
        // while kNetworkUpdated closes both refreshes either way.
        EXPECT_EQ(recorder.count(kChangeIpv4), c.second_changes ? 2 : 1);
        EXPECT_EQ(recorder.count(kNetworkUpdated), 2);
        // Without "GeoIp" the location falls back to type 3000 each time.
        EXPECT_EQ(recorder.count(kLocationUpdated), 2);
        EXPECT_EQ(data.location->type, zelto::LocationType::None);
    }
}

TEST_F(NetInfoTest, NoFamilySkipsTheRefresh) {
    zelto_test::LoggerLines debug{logging::loggers::net_info_manager()};
    // An empty set of families is a success, not an error, but it ends before the closing
    // kNetworkUpdated, which even a refresh with failed exchanges raises.
    EXPECT_EQ(refresh(std::nullopt), 0);
    EXPECT_EQ(debug.lines(),
              std::vector<std::string>{
                  "[debug] skipping netinfo, no families available for default interface"});
    EXPECT_TRUE(peer.requests_of("netInfo").empty());
    EXPECT_TRUE(recorder.ids.empty());
    EXPECT_TRUE(probes.empty());
}

TEST_F(NetInfoTest, ARequestThatCannotBeBuiltEndsWithThree) {
    data.info.app.appPlatform = "toaster";
    // Both families are asked for, yet the error is logged once, and the refresh ends without its
    // closing event.
    EXPECT_EQ(refresh(AddressFamily::Any), 3);
    EXPECT_EQ(
        log_lines("NetInfo Manager", "error"),
        std::vector<std::string>{"Error when creating netinfo request: Invalid platform type"});
    EXPECT_TRUE(peer.requests_of("netInfo").empty());
    EXPECT_TRUE(recorder.ids.empty());
}

TEST_F(NetInfoTest, AFailedExchangeKeepsTheRecordAndStillRestartsTheProbe) {
    // Values that only an earlier reply could have left, so the test can tell a record that was
    // kept from one that was emptied.
    data.network.ipV4->address = "192.0.2.1";
    data.network.ipV4->available = true;
    peer.script("netInfo", {.status = 500});

    // A failed exchange does not fail the refresh: the result is 0, and the outcome shows in the
    // log and in unanswered().
    EXPECT_EQ(refresh(AddressFamily::IPv4), 0);

    EXPECT_EQ(
        log_lines("NetInfo Manager", "error"),
        std::vector<std::string>{"Netinfo web service fails with error: Internal Server Error"});
    EXPECT_EQ(data.network.ipV4->address, "192.0.2.1");
    EXPECT_EQ(probes, std::vector<AddressFamily>{AddressFamily::IPv4});
    // netInfo failures raise no web-service event, are not logged by the
    // manager and start no infrastructure check.
    EXPECT_EQ(recorder.ids, std::vector<int>{kNetworkUpdated});
    EXPECT_TRUE(log_lines("web-service", "error").empty());
    EXPECT_TRUE(peer.requests_of(zelto_test::peers::WebServicePeer::kInfraCheck).empty());
    // The kept IPv4 record is still available, so the default stack stays 4 although nothing was
    // learned.
    EXPECT_EQ(data.network.ipDefaultStack, 4);
}

// Whether the last refresh heard from the service at all: a refresh whose
// every exchange failed (the service out of reach) says its addresses are
// stale, one answer is enough to say they are not, and the next refresh
// judges anew.
TEST_F(NetInfoTest, ARefreshWithoutAnyAnswerLeavesItsInformationUnanswered) {
    ASSERT_TRUE(peer.has_ipv6());
    struct Case {
        const char* name;
        detection::network::IpFamilies families;
        int failures;  // of the refresh's exchanges, whichever family meets them
        bool unanswered;
    };
    const Case cases[] = {
        {"both fail", AddressFamily::Any, 2, true},
        {"one of two answers", AddressFamily::Any, 1, false},
        {"the only one fails", AddressFamily::IPv6, 1, true},
        {"both answer", AddressFamily::Any, 0, false},
    };
    // Before the first refresh nothing has failed yet, so the information does not count as
    // unanswered.
    EXPECT_FALSE(net_info->unanswered());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // There are never more failures than exchanges, so each case uses up its own. With Any and
        // one failure, one family meets the 500 and the other gets the default reply, which is
        // enough for false.
        for (int failure = 0; failure < c.failures; ++failure) {
            peer.script("netInfo", {.status = 500});
        }
        EXPECT_EQ(refresh(c.families), 0);
        EXPECT_EQ(net_info->unanswered(), c.unanswered);
    }
}

// Information taken during an outage is asked for again by itself, as long as
// the service gives no answer, and no more once it has answered.
TEST_F(NetInfoTest, UnansweredInformationIsAskedAgainUntilTheServiceAnswers) {
    use_retry(20ms);
    // The first 500 meets the refresh below and the second its first retry, so the second retry is
    // the one that gets the default reply.
    peer.script("netInfo", {.status = 500});
    peer.script("netInfo", {.status = 500});
    EXPECT_EQ(refresh(AddressFamily::IPv4), 0);
    ASSERT_TRUE(net_info->unanswered());
    EXPECT_TRUE(data.network.ipV4->ispName.empty());

    ASSERT_TRUE(loop.run_until([&] { return !net_info->unanswered(); }, 20s));
    EXPECT_EQ(data.network.ipV4->ispName, "Loopback Networks");
    // Every attempt closes with the event, the failed ones too: the refresh and two retries make
    // 3.
    EXPECT_EQ(recorder.count(kNetworkUpdated), 3);
    // Ten times the first retry delay, to give an unwanted further retry time to reach the peer.
    loop.run_for(200ms);
    EXPECT_EQ(peer.requests_of("netInfo").size(), 3u) << "asked again after an answer";
}

// A refresh for another reason takes the place of a pending retry: one left
// waiting would cut that refresh short (1) when its time comes.
TEST_F(NetInfoTest, ARestartTakesThePlaceOfAPendingRetry) {
    use_retry(30ms);
    peer.script("netInfo", {.status = 500});
    EXPECT_EQ(refresh(AddressFamily::IPv4), 0);
    ASSERT_TRUE(net_info->unanswered());

    // The answer takes 300 ms, ten times the retry delay of 30 ms, so a retry left pending would
    // come due while this refresh is still waiting for its reply.
    peer.script("netInfo", {.body = peer.default_body("netInfo"), .delay = 300ms});
    // A result of 0 instead of 1 shows that nothing interrupted the refresh.
    EXPECT_EQ(refresh(AddressFamily::IPv4), 0);
    EXPECT_FALSE(net_info->unanswered());
    loop.run_for(100ms);
    // The failed request and the delayed one; a third would come from the old retry.
    EXPECT_EQ(peer.requests_of("netInfo").size(), 2u);
}

// The engine's stop cancels, then waits: a pending retry must not hold it.
TEST_F(NetInfoTest, ACancelEndsAPendingRetry) {
    // A delay far longer than the test can run, so the wait below can end only because the cancel
    // ended the retry.
    use_retry(10min);
    peer.script("netInfo", {.status = 500});
    EXPECT_EQ(refresh(AddressFamily::IPv4), 0);
    ASSERT_TRUE(net_info->unanswered());

    net_info->cancel(utils::event_loop::ResumeReason::Interrupted);
    EXPECT_EQ(run(net_info->wait()), 0) << "the wait did not end";
}

// Detection makes a family's block anew when the family comes back, without
// ports: the family's last measurement fills it, and before any measurement
// every port of the family's targets.
TEST_F(NetInfoTest, EveryExchangeCarriesTheFamilysMeasuredPortsIntoItsBlock) {
    struct Case {
        const char* name;
        bool blockPresent;
    };
    const Case cases[] = {{"block made by detection", true}, {"block made by the reply", false}};
    // Neither the full list of targets nor in ascending order, so the block must take the
    // measurement exactly as it was set.
    const std::vector<std::uint16_t> measured{8080, 443};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the block that the case before filled; the ports are held by the family's
        // context and outlive it.
        data.network.ipV4.reset();
        if (c.blockPresent) {
            data.network.ipV4.emplace();
        }
        net_info->family_context(AddressFamily::IPv4).set_ports(measured);

        EXPECT_EQ(refresh(AddressFamily::IPv4), 0);
        ASSERT_TRUE(data.network.ipV4);
        EXPECT_EQ(data.network.ipV4->openedPorts, measured);
    }

    // No ports were set for the IPv6 context, so its block gets all five ports of the targets.
    data.network.ipV6.emplace();
    EXPECT_EQ(refresh(AddressFamily::IPv6), 0);
    EXPECT_EQ(data.network.ipV6->openedPorts,
              (std::vector<std::uint16_t>{80, 8080, 8081, 443, 8443}));
}

TEST_F(NetInfoTest, WithoutATokenNothingIsSent) {
    tokens.answer = std::unexpected(web_service::authentication::AuthenticationStatus::Failed);
    // A missing token counts as a failed exchange, not as a request that cannot be built: the
    // result is 0, not 3, and the closing event is still raised.
    EXPECT_EQ(refresh(AddressFamily::IPv4), 0);
    EXPECT_EQ(log_lines("NetInfo Manager", "error"),
              std::vector<std::string>{"Netinfo web service fails with error: invalid token"});
    EXPECT_TRUE(peer.requests_of("netInfo").empty());
    EXPECT_EQ(recorder.ids, std::vector<int>{kNetworkUpdated});
}

TEST_F(NetInfoTest, ARestartCancelsTheRunningRefresh) {
    // Keeps the first exchange open long enough for the restart to find it running; the second
    // refresh gets the default reply.
    peer.script("netInfo", {.delay = std::chrono::seconds(30)});
    net_info->restart(AddressFamily::IPv4);
    // The restart must meet a request that has already been sent, so the test waits until the peer
    // has seen it.
    ASSERT_TRUE(loop.run_until([&] { return !peer.requests_of("netInfo").empty(); }));
    // Taken before the restart, so it follows the first refresh; a wait() called afterwards
    // follows the second.
    utils::async::Task<std::int32_t> first = net_info->wait();

    net_info->restart(AddressFamily::IPv4);

    EXPECT_EQ(run(std::move(first)), 1);
    EXPECT_EQ(run(net_info->wait()), 0);
    EXPECT_EQ(peer.requests_of("netInfo").size(), 2u);
    EXPECT_EQ(probes, std::vector<AddressFamily>{AddressFamily::IPv4})
        << "a cancelled exchange restarts no probe";
    // The cancelled refresh raises neither event, so both counts come from the second one alone.
    EXPECT_EQ(recorder.count(kNetworkUpdated), 1);
    EXPECT_EQ(recorder.count(kChangeIpv4), 1);
    EXPECT_TRUE(log_lines("NetInfo Manager", "error").empty());
}

TEST_F(NetInfoTest, ARefreshReplacedWhileWaitingForItsTokenSendsNothing) {
    net_info_test::HeldTokens held(*tokens.answer);
    use_tokens(held);
    net_info->restart(AddressFamily::Any);
    // Each family asks for its own token, so both exchanges of the first refresh are held before
    // they send anything.
    ASSERT_EQ(held.waiting(), 2u);
    utils::async::Task<std::int32_t> first = net_info->wait();

    net_info->restart(AddressFamily::IPv4);
    // The tokens come only after the replacement. The single IPv4 request below shows that neither
    // exchange of the first refresh went on to send once it could.
    held.release();

    EXPECT_EQ(run(std::move(first)), 1);
    EXPECT_EQ(run(net_info->wait()), 0);
    const auto requests = peer.requests_of("netInfo");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].ipv6);
    EXPECT_EQ(recorder.count(kNetworkUpdated), 1);
}

TEST_F(NetInfoTest, ThreeRestartsInARowRunOnlyTheLast) {
    peer.script("netInfo", {.delay = std::chrono::seconds(30)});
    net_info->restart(AddressFamily::IPv4);
    ASSERT_TRUE(loop.run_until([&] { return !peer.requests_of("netInfo").empty(); }));
    // The loop does not run between these two restarts, so the middle refresh is replaced before
    // it can send.
    net_info->restart(AddressFamily::IPv4);
    net_info->restart(AddressFamily::IPv6);

    EXPECT_EQ(run(net_info->wait()), 0);
    const auto requests = peer.requests_of("netInfo");
    // The first refresh's request and the last one's; the middle restart leaves no trace, neither
    // a request nor an event.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].ipv6);
    EXPECT_EQ(recorder.count(kNetworkUpdated), 1);
}

TEST_F(NetInfoTest, WaitAfterTheEndGivesZeroLastResultTheResultAndCancelEndsTheRefresh) {
    data.info.app.appPlatform = "toaster";
    net_info->restart(AddressFamily::IPv4);
    // The refresh has already failed, so wait() finds nothing running and gives 0, while
    // last_result() still holds the 3.
    EXPECT_EQ(run(net_info->wait()), 0) << "a refresh that has ended is not waited for";
    EXPECT_EQ(run(net_info->last_result()), 3);

    data.info.app.appPlatform = "";
    peer.script("netInfo", {.delay = std::chrono::seconds(30)});
    net_info->restart(AddressFamily::IPv4);
    ASSERT_TRUE(loop.run_until([&] { return !peer.requests_of("netInfo").empty(); }));
    net_info->cancel(utils::event_loop::ResumeReason::Interrupted);
    EXPECT_EQ(run(net_info->last_result()), 1);
    // Neither way of ending, with 3 or with 1, raises the closing event.
    EXPECT_TRUE(recorder.ids.empty());
}

TEST_F(NetInfoTest, TheConstructionMakesTheLocationPresent) {
    // An optional equals a plain value only if it holds one, so this checks both that the location
    // is present and that it has its defaults.
    EXPECT_EQ(data.location, zelto::pimpl::Location{});
    EXPECT_EQ(net_info->family_context(AddressFamily::IPv4).targets().family, AddressFamily::IPv4);
    EXPECT_EQ(net_info->family_context(AddressFamily::IPv6).targets().family, AddressFamily::IPv6);
    EXPECT_EQ(net_info->family_context(AddressFamily::IPv4).parent(), net_info.get());
}

}  // namespace
