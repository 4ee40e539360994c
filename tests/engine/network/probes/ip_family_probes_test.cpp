// The family check against the HTTP peer, reached through names that the fake
// name server answers for one family, both or none.
#include "engine/network/probes/ip_family_probes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "probe_environment.h"
#include "support/log_capture.h"
#include "support/peers/http_peer.h"
#include "support/test_loop.h"

namespace {

using network::AvailableFamilies;
using network::FamilyCheckClient;
using utils::async::Task;
using utils::event_loop::AsyncScope;
using utils::event_loop::ResumeReason;
using utils::network::AddressFamily;
using zelto_test::peers::HttpPeer;
using zelto_test::peers::Reply;

// Collects the web-service messages with their level kept, so "[info] ..." and "[warning] ..." can
// be told apart. The tag takes 14 characters, and `size - at - 15` also drops the line's last
// character.
std::vector<std::string> web_service_lines() {
    std::vector<std::string> lines;
    for (const auto& line : zelto_test::LogCapture::lines()) {
        if (const auto at = line.text.find("[web-service] "); at != std::string::npos) {
            lines.push_back(line.text.substr(at + 14, line.text.size() - at - 15));
        }
    }
    return lines;
}

class IpFamilyCheckTest : public testing::Test {
protected:
    // Runs once for the suite, after the global environment has started the shared name server.
    // "nowhere.zelto.test" is left out on purpose, so that it resolves for neither family.
    static void SetUpTestSuite() {
        auto& dns = probes_test::dns();
        dns.add("dual.zelto.test", "127.0.0.1");
        dns.add("dual.zelto.test", "::1");
        dns.add("v4.zelto.test", "127.0.0.1");
        dns.add("v6.zelto.test", "::1");
    }

    // Points the check at the peer through a name, so the name's DNS records decide which families
    // can reach it. The client holds a pointer to the fixture's context, which is how a test
    // cancels a running check. The base URL has no trailing slash; the probe adds it.
    FamilyCheckClient client_for(const std::string& host) {
        return {&context, "http://" + host + ":" + std::to_string(peer.port()) + "/ruvoV2", 5000};
    }

    // Runs one check to its end. `local` stands for the families this host has, with nullopt for
    // none, so tests can set it without depending on the real interfaces.
    AvailableFamilies run_check(FamilyCheckClient client, std::optional<AddressFamily> local) {
        std::optional<AvailableFamilies> result;
        auto run = [&]() -> Task<void> {
            result = co_await network::checkAvailableIpFamilies(client, local);
        };
        Task<void> task = run();
        EXPECT_TRUE(loop.run_until([&] { return result.has_value(); }));
        // NoResult marks a check that never finished, which no test here expects as an answer.
        return result.value_or(std::unexpected(ResumeReason::NoResult));
    }

    zelto_test::TestLoop loop;
    zelto_test::LogCapture log;
    HttpPeer peer;
    AsyncScope context;
};

TEST_F(IpFamilyCheckTest, ProbesBothFamiliesWhenBothAreLocal) {
    // The "v6" case can succeed only if the peer also listens on the IPv6 loopback, so the whole
    // test is skipped without it.
    if (!peer.has_ipv6()) {
        GTEST_SKIP() << "no IPv6 loopback on this host";
    }
    struct Case {
        const char* host;
        AvailableFamilies expected;
        std::optional<std::string> line;
    };
    // Both families working gives Any, one gives that family, and none gives an error without a
    // line about available families.
    const std::vector<Case> cases = {
        {"dual.zelto.test", AddressFamily::Any, "ip families available unspecified"},
        {"v4.zelto.test", AddressFamily::IPv4, "ip families available ipv4"},
        {"v6.zelto.test", AddressFamily::IPv6, "ip families available ipv6"},
        {"nowhere.zelto.test", std::unexpected(ResumeReason::Error), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        zelto_test::LogCapture::clear();
        // The peer's request list grows over the cases; this index marks where the current case's
        // requests begin.
        const std::size_t requests_before = peer.request_count();
        EXPECT_EQ(run_check(client_for(c.host), AddressFamily::Any), c.expected);

        // The local families are logged before any probe, so this line is there even when every
        // probe fails.
        std::vector<std::string> expected_lines = {
            "[info] local ip families available unspecified"};
        if (c.line) {
            expected_lines.push_back("[info] " + *c.line);
        }
        EXPECT_EQ(web_service_lines(), expected_lines);
        // The probes went out one per working family, to the base URL plus "/".
        const auto requests = peer.requests();
        for (std::size_t i = requests_before; i < requests.size(); ++i) {
            EXPECT_EQ(requests[i].target, "/ruvoV2/");
        }
    }
}

TEST_F(IpFamilyCheckTest, AnyHttpStatusCountsAsAWorkingFamily) {
    // A 404 still proves that the peer was reached. The name has only an IPv4 record, so the IPv6
    // probe finds no address and just one request arrives.
    peer.set_default_reply(Reply::status_only(404, "Not Found"));
    EXPECT_EQ(run_check(client_for("v4.zelto.test"), AddressFamily::Any), AddressFamily::IPv4);
    EXPECT_EQ(peer.request_count(), 1u);
}

// A probe is worth sending only when both families are local. With one, that family is the answer;
// with none, the answer is Any plus a warning, not an error.
TEST_F(IpFamilyCheckTest, OneLocalFamilyOrNoneIsTheAnswerWithoutARequest) {
    struct Case {
        std::optional<AddressFamily> local;
        AddressFamily expected;
        std::string line;
    };
    const std::vector<Case> cases = {
        {AddressFamily::IPv4, AddressFamily::IPv4, "[info] local ip families available ipv4"},
        {AddressFamily::IPv6, AddressFamily::IPv6, "[info] local ip families available ipv6"},
        {std::nullopt, AddressFamily::Any, "[warning] no local ip families available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        zelto_test::LogCapture::clear();
        // The name resolves for both families, so a probe would reach the peer if one were sent;
        // the request count of 0 after the loop shows that none was.
        EXPECT_EQ(run_check(client_for("dual.zelto.test"), c.local), c.expected);
        EXPECT_EQ(web_service_lines(), std::vector<std::string>{c.line});
    }
    EXPECT_EQ(peer.request_count(), 0u);
}

TEST_F(IpFamilyCheckTest, ABaseUrlThatDoesNotParseIsAnError) {
    FamilyCheckClient client = client_for("v4.zelto.test");
    client.override_base_url = "no scheme here";
    EXPECT_EQ(run_check(client, AddressFamily::Any), std::unexpected(ResumeReason::Error));
    // The local families are logged before the URL is parsed, so the line is there although no
    // probe follows.
    EXPECT_EQ(web_service_lines(),
              std::vector<std::string>{"[info] local ip families available unspecified"});
}

TEST_F(IpFamilyCheckTest, CancellingDuringTheIPv4ProbeEndsBeforeAnyIPv6Request) {
    Reply stall;
    stall.stall = true;
    // Set as the default and not queued once, so an IPv6 request would stall as well.
    peer.set_default_reply(stall);
    std::optional<AvailableFamilies> result;
    auto run = [&]() -> Task<void> {
        // The temporary client lives until the whole co_await expression is finished, so the check
        // can use it while suspended.
        result = co_await network::checkAvailableIpFamilies(client_for("dual.zelto.test"),
                                                            AddressFamily::Any);
    };
    Task<void> task = run();
    // One request means that the IPv4 probe is under way and the IPv6 one has not been sent.
    ASSERT_TRUE(loop.run_until([&] { return peer.request_count() == 1; }));
    context.cancel(ResumeReason::Interrupted);
    ASSERT_TRUE(loop.run_until([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::unexpected(ResumeReason::Interrupted));
    // Gives a wrongly started IPv6 probe 50 ms to show up before the count is read; checking at
    // once could miss it.
    loop.run_for(std::chrono::milliseconds(50));
    EXPECT_EQ(peer.request_count(), 1u);
}

TEST_F(IpFamilyCheckTest, ARestartLeavesTheEarlierCheckAnsweringItsWaiters) {
    Reply slow = Reply::ok("");
    // Keeps the first check unfinished long enough for the restart below to overtake it.
    slow.delay = std::chrono::milliseconds(200);
    peer.set_default_reply(slow);
    network::IpFamilyCheck check;
    check.restart(client_for("v4.zelto.test"), AddressFamily::Any);
    std::optional<AvailableFamilies> first;
    // The closure takes its own copy of what current() returns, so it goes on waiting for the
    // first check after restart() has put another in its place.
    auto await_first = [&, task = check.current()]() -> Task<void> { first = co_await *task; };
    Task<void> waiter = await_first();

    check.restart(client_for("v4.zelto.test"), AddressFamily::IPv6);  // answers at once, no request
    ASSERT_TRUE(check.current()->done());
    std::optional<AvailableFamilies> second;
    auto await_second = [&, task = check.current()]() -> Task<void> { second = co_await *task; };
    // The second check is already done, so awaiting it completes within this call and the result
    // can be read without running the loop.
    Task<void> done = await_second();
    EXPECT_EQ(second, AddressFamily::IPv6);

    ASSERT_TRUE(loop.run_until([&] { return first.has_value(); }));
    // The first waiter gets IPv4 from its own probe, not the IPv6 of the check that replaced it.
    EXPECT_EQ(*first, AddressFamily::IPv4);
}

}  // namespace
