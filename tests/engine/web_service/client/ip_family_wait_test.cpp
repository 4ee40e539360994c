// Calls of family Any wait for the check of which families reach the service;
// IPv4 or IPv6 calls go at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/runtime/events/event_rows.h"
#include "service_fixture.h"
#include "support/peers/http_peer.h"

namespace {

using utils::network::AddressFamily;
using web_service::Error;
using web_service_test::event_id;
using web_service_test::keep_result;
using web_service_test::log_lines;
using HelloResult = web_service::Result<web_service::hello::Response>;

// Keeps the peer from answering the family probes (GETs of "<base>/") until
// opened; opened at the latest when destroyed. The state is shared with the
// peer's observer, which may still run on a connection thread afterwards.
class ProbeGate {
public:
    explicit ProbeGate(zelto_test::peers::WebServicePeer& peer) {
        peer.set_observer([state = state_](const zelto_test::peers::WebServiceRequest& request) {
            if (request.method != "GET" || !request.target.ends_with("/ruvoV2/")) {
                return;
            }
            std::unique_lock lock(state->mutex);
            ++state->held;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->open; });
        });
    }
    ~ProbeGate() { open(); }

    void open() {
        std::lock_guard lock(state_->mutex);
        state_->open = true;
        state_->changed.notify_all();
    }
    int held() const {
        std::lock_guard lock(state_->mutex);
        return state_->held;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
        int held = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class IpFamilyWaitTest : public web_service_test::ServiceTest {
protected:
    web_service::hello::Request request;
    ProbeGate gate{peer};
};

TEST_F(IpFamilyWaitTest, AnyWaitsForTheCheckAndIpv4AndIpv6DoNot) {
    make_manager(AddressFamily::Any);
    ASSERT_TRUE(loop.run_until([&] { return gate.held() == 1; }));

    std::optional<HelloResult> any;
    auto waiting = keep_result(manager->request(request, &caller, AddressFamily::Any), any);
    const auto ipv4 = run(manager->request(request, &caller, AddressFamily::IPv4));
    ASSERT_TRUE(ipv4);
    EXPECT_TRUE(*ipv4) << ipv4->error();
    // The peer's base URL is an IPv4 literal: the IPv6-only call ends at once
    // without reaching it, and without waiting for the check either.
    const auto ipv6 = run(manager->request(request, &caller, AddressFamily::IPv6));
    ASSERT_TRUE(ipv6);
    EXPECT_FALSE(*ipv6);
    EXPECT_FALSE(any.has_value());

    gate.open();
    ASSERT_TRUE(loop.run_until([&] { return any.has_value(); }));
    EXPECT_TRUE(*any) << any->error();
    EXPECT_EQ(peer.requests_of("hello").size(), 2u);
    const auto infos = log_lines("web-service", "info");
    EXPECT_EQ(
        std::ranges::count_if(
            infos, [](const auto& line) { return line.starts_with("ip families available"); }),
        1);
}

TEST_F(IpFamilyWaitTest, ACancelledCheckCancelsTheCallsWaitingOnIt) {
    make_manager(AddressFamily::Any);
    ASSERT_TRUE(loop.run_until([&] { return gate.held() == 1; }));
    std::optional<HelloResult> any;
    auto waiting = keep_result(manager->request(request, &caller, AddressFamily::Any), any);

    manager->client().cancel(utils::event_loop::ResumeReason::Interrupted);
    ASSERT_TRUE(loop.run_until([&] { return any.has_value(); }));
    ASSERT_FALSE(*any);
    EXPECT_EQ(any->error(), Error(7, event::compact_index(zelto::ZeltoEventNetworkWsErrorCancel),
                                  "ip families check cancelled"));
    EXPECT_EQ(recorder.ids, std::vector<int>{event_id(zelto::ZeltoEventNetworkWsErrorCancel)});
    EXPECT_TRUE(log_lines("web-service", "error").empty());
    EXPECT_TRUE(peer.requests_of("hello").empty());
}

TEST_F(IpFamilyWaitTest, NoFamilyReachingTheServiceIsALogicalErrorFollowedByTheCheck) {
    std::uint16_t closed_port = 0;
    {
        zelto_test::peers::HttpPeer gone;
        closed_port = gone.port();
    }
    gate.open();
    make_manager(AddressFamily::Any,
                 "https://127.0.0.1:" + std::to_string(closed_port) + "/ruvoV2");

    const auto result = run(manager->request(request, &caller, AddressFamily::Any));
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error(), Error(4, event::compact_index(zelto::ZeltoEventNetworkWsErrorSystem),
                                     "no ip families availables"));
    const auto errors = log_lines("web-service", "error");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], "response error logical error: no ip families availables");
    EXPECT_EQ(peer.requests_of(zelto_test::peers::WebServicePeer::kInfraCheck).size(), 1u);
    EXPECT_EQ(recorder.ids, std::vector<int>{event_id(zelto::ZeltoEventNetworkWsErrorSystem)});
}

// The service down when the check ran, then back on its port: the next call
// checks again and reaches it, instead of failing without a connection until
// the network changes.
TEST_F(IpFamilyWaitTest, ACheckThatFoundNoFamilyIsMadeAgainByTheNextCall) {
    std::uint16_t port = 0;
    {
        zelto_test::peers::HttpPeer gone;
        port = gone.port();
    }
    gate.open();
    make_manager(AddressFamily::Any, "https://127.0.0.1:" + std::to_string(port) + "/ruvoV2");
    const auto down = run(manager->request(request, &caller, AddressFamily::Any));
    ASSERT_TRUE(down);
    ASSERT_FALSE(*down);
    EXPECT_EQ(down->error().message, "no ip families availables");

    zelto_test::peers::WebServicePeer back({.port = port});
    back.accept_token(*tokens.answer);
    for (int call = 1; call <= 2; ++call) {
        SCOPED_TRACE(call);
        const auto up = run(manager->request(request, &caller, AddressFamily::Any));
        ASSERT_TRUE(up);
        EXPECT_TRUE(*up) << up->error();
    }
    EXPECT_EQ(back.requests_of("hello").size(), 2u);
    // A check that found a family stands: the second call probed nothing.
    const auto infos = log_lines("web-service", "info");
    EXPECT_EQ(std::ranges::count(infos, "ip families available ipv4"), 1) << infos.size();
}

}  // namespace
