/*
 * Looks names up through a fake DNS server run by the test program and checks how a request to a
 * name ends: with an answer, with an unknown name or with a lookup that gets no reply. The tests
 * share one DNS server, started before the first of them and dropped after the last, while the
 * HTTP peer that answers comes from the fixture. A test prepares the name, performs a request and
 * then compares the counters of both servers.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "client_fixture.h"
#include "support/peers/fake_dns_server.h"

namespace {

using network::http::ErrorCode;
using zelto_test::peers::FakeDnsServer;
using zelto_test::peers::Reply;

// The resolver of the process is made on its first lookup and reads its
// servers then: every lookup of this program goes to this fake server.
class NameResolutionTest : public zelto_test::ClientTest {
protected:
    static void SetUpTestSuite() {
        // The server has to exist before its address can go into the variable. The final 1 lets
        // setenv replace a value inherited from the environment.
        dns = std::make_unique<FakeDnsServer>();
        ::setenv("ZELTO_DNS_SERVERS", dns->server().c_str(), 1);
    }
    static void TearDownTestSuite() { dns.reset(); }

    network::Url named_url(const std::string& name) const {
        auto parsed =
            network::Url::parse("http://" + name + ":" + std::to_string(peer.port()) + "/n");
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT; after
        // a failed parse the caller goes on with an empty Url.
        EXPECT_TRUE(parsed);
        return parsed.value_or(network::Url());
    }

    static std::unique_ptr<FakeDnsServer> dns;
};

std::unique_ptr<FakeDnsServer> NameResolutionTest::dns;

TEST_F(NameResolutionTest, ANameIsResolvedOnceAndItsConnectionReused) {
    dns->add("service.test", "127.0.0.1");
    peer.set_default_reply(Reply::ok("by name"));
    for (int i = 0; i < 2; ++i) {
        auto result = zelto_test::run_to_end(
            loop, network::http::perform(named_url("service.test"), options(), &root));
        ASSERT_TRUE(result);
        ASSERT_TRUE(*result) << (*result).error().message;
        EXPECT_EQ((*result)->body(), "by name");
    }
    EXPECT_EQ(peer.requests().front().header("Host"),
              "service.test:" + std::to_string(peer.port()));
    EXPECT_EQ(peer.connections_accepted(), 1u);
    // One lookup may put several questions, so just the lower bound is fixed here; the exact
    // number is taken next and must not grow.
    EXPECT_GE(dns->question_count(), 1u);
    const std::size_t questions = dns->question_count();
    ASSERT_TRUE(zelto_test::run_to_end(
        loop, network::http::perform(named_url("service.test"), options(), &root)));
    EXPECT_EQ(dns->question_count(), questions) << "a pooled connection needs no lookup";
}

TEST_F(NameResolutionTest, UnknownAndSilentNames) {
    dns->set_silent("silent.test");
    struct Case {
        const char* name;
        ErrorCode code;
    };
    for (const Case c :
         {Case{"unknown.test", ErrorCode::NoKnownHost}, Case{"silent.test", ErrorCode::Timeout}}) {
        network::http::SessionOptions session = options();
        // Bounds the wait for the silent name. The unknown name must be answered within these 300
        // ms, or it would end as Timeout instead of NoKnownHost.
        session.resolve_timeout_ms = 300;
        auto result =
            zelto_test::run_to_end(loop, network::http::perform(named_url(c.name), session, &root));
        ASSERT_TRUE(result) << c.name;
        ASSERT_FALSE(*result) << c.name;
        EXPECT_EQ(result->error().code, c.code) << c.name;
        EXPECT_TRUE(factory.pool().empty()) << c.name;
    }
    EXPECT_EQ(peer.request_count(), 0u);
}

}  // namespace
