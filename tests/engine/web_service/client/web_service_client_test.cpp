// The client's endpoints, session options and connection pools.
#include "engine/web_service/client/web_service_client.h"

#include <gtest/gtest.h>

#include "engine/runtime/events/event_rows.h"
#include "service_fixture.h"
#include "support/peers/http_peer.h"
#include "support/peers/test_ca.h"

namespace {

using utils::network::AddressFamily;
using web_service::WebServiceClient;

// Checks how the client turns an address family into a URL, session options and a connection pool,
// and how calls share a connection through that pool. The fixture sets one host variable per
// family before the test body builds its client, so URLs can be compared as literal text. Pools
// are compared by identity, and the last test confirms the effect on a local TLS peer by looking
// at which connection each request came in on.
class EndpointTest : public testing::Test {
protected:
    zelto_test::ScopedEnv dual{"ZELTO_WEB_SERVICE_HOST", "dual.ws.test"};
    zelto_test::ScopedEnv ipv4{"ZELTO_WEB_SERVICE_HOST_IPV4", "v4.ws.test"};
    zelto_test::ScopedEnv ipv6{"ZELTO_WEB_SERVICE_HOST_IPV6", "v6.ws.test"};
    zelto_test::LogCapture log;
};

TEST_F(EndpointTest, EachFamilyHasItsEndpointAndAnyOtherValueIsIpv6) {
    const WebServiceClient client(nullptr, std::nullopt, 10000);
    // The casts of 1 and 5 stand for values outside the three named families; they have to end at
    // the IPv6 host and not at an error.
    const std::pair<AddressFamily, const char*> table[] = {
        {AddressFamily::Any, "https://dual.ws.test/ruvoV2/saveResult"},
        {AddressFamily::IPv4, "https://v4.ws.test/ruvoV2/saveResult"},
        {AddressFamily::IPv6, "https://v6.ws.test/ruvoV2/saveResult"},
        {static_cast<AddressFamily>(1), "https://v6.ws.test/ruvoV2/saveResult"},
        {static_cast<AddressFamily>(5), "https://v6.ws.test/ruvoV2/saveResult"},
    };
    for (const auto& [family, expected] : table) {
        SCOPED_TRACE(std::to_underlying(family));
        const auto url = client.build_url(family, "saveResult");
        ASSERT_TRUE(url) << url.error();
        EXPECT_EQ(url->text(), expected);
        EXPECT_EQ(url->path(), "/ruvoV2/saveResult");
    }
    EXPECT_EQ(zelto_test::LogCapture::count("Using override url"), 0u);
}

TEST_F(EndpointTest, AnOverrideServesEveryFamilyAsWritten) {
    const WebServiceClient client(nullptr, "https://override.test:8443/base/", 10000);
    for (const AddressFamily family :
         {AddressFamily::Any, AddressFamily::IPv4, AddressFamily::IPv6}) {
        const auto url = client.build_url(family, "getServers");
        ASSERT_TRUE(url) << url.error();
        // The service name is joined with a slash of its own and the base is not tidied, so a base
        // ending in a slash yields two in a row.
        EXPECT_EQ(url->text(), "https://override.test:8443/base//getServers");
    }
    // Three URLs were built, yet the list holds one line: the warning is not repeated for each
    // call.
    EXPECT_EQ(web_service_test::log_lines("web-service", "warning"),
              std::vector<std::string>{"Using override url https://override.test:8443/base/"});
}

TEST(WebServiceClient, SessionOptionsCarryTheCallsFamilyPoolAndTimeOut) {
    const WebServiceClient client(nullptr, std::nullopt, 1234);
    for (const AddressFamily family :
         {AddressFamily::Any, AddressFamily::IPv4, AddressFamily::IPv6}) {
        SCOPED_TRACE(std::to_underlying(family));
        const auto pool = client.connection_pool(family);
        const auto options = client.session_options(family, pool);
        EXPECT_EQ(options.family, family);
        // The options carry a bare pointer that does not keep the pool alive, so the handle from
        // connection_pool has to be held as long as the options are in use.
        EXPECT_EQ(options.factory, pool.get());
        EXPECT_EQ(options.retry_count, 1);
        EXPECT_EQ(options.headers,
                  (network::http::HeaderMap{{"Content-Type", "application/json"}}));
        EXPECT_EQ(options.connect_timeout_ms, 1234);
        EXPECT_EQ(options.resolve_timeout_ms, 1234);
        EXPECT_EQ(options.transfer_timeout_ms, 1234);
    }
    // saveResult may answer late, but a stalled service is still given up on.
    EXPECT_EQ(client.transfer_timeout_ms("hello"), 1234);
    // The extra 10000 ms come on top of the configured time-out, here 11234 in total, and do not
    // replace it.
    EXPECT_EQ(client.transfer_timeout_ms("saveResult"), 1234 + 10000);
}

TEST(WebServiceClient, EachFamilyHasItsPoolUntilTheyAreReset) {
    WebServiceClient client(nullptr, std::nullopt, 10000);
    const auto any = client.connection_pool(AddressFamily::Any);
    const auto ipv4 = client.connection_pool(AddressFamily::IPv4);
    const auto ipv6 = client.connection_pool(AddressFamily::IPv6);
    EXPECT_NE(any, ipv4);
    EXPECT_NE(any, ipv6);
    EXPECT_NE(ipv4, ipv6);
    // An unnamed value shares the IPv6 pool, matching the fallback that build_url makes for the
    // host.
    EXPECT_EQ(client.connection_pool(static_cast<AddressFamily>(7)), ipv6);
    EXPECT_EQ(client.connection_pool(AddressFamily::Any), any);

    client.reset_connections();
    // The old handles are still held at this point, so a new pool cannot be placed at an old
    // address and be mistaken for the pool it replaced.
    EXPECT_NE(client.connection_pool(AddressFamily::Any), any);
    EXPECT_NE(client.connection_pool(AddressFamily::IPv4), ipv4);
    EXPECT_NE(client.connection_pool(AddressFamily::IPv6), ipv6);
}

TEST(WebServiceClient, CallsKeepTheirConnectionUntilThePoolsAreReset) {
    zelto_test::TestLoop loop;
    zelto_test::peers::HttpPeerOptions tls;
    tls.tls = true;
    zelto_test::peers::HttpPeer peer(tls);
    // Set before the client is built and kept through all three calls, so that the TLS handshake
    // with the peer's test certificate can succeed.
    const zelto_test::ScopedEnv trust("ZELTO_EXTRA_CA_FILE",
                                      zelto_test::peers::TestCa::shared()->ca_file());
    utils::event_loop::AsyncScope caller;
    WebServiceClient client(nullptr, peer.url("/ruvoV2"), 10000);
    web_service::hello::Request request;

    // The peer's default answer is an empty 200: an error, on a healthy
    // connection.
    const auto call = [&] {
        // There are two layers to check: the outer value tells that the task ran to its end, the
        // inner one is the call's own result. An ASSERT in here leaves just the lambda, not the
        // test.
        const auto result = web_service_test::run_to_end(
            loop, client.request(request, &caller, AddressFamily::IPv4, "a-token"));
        ASSERT_TRUE(result);
        ASSERT_FALSE(*result);
        EXPECT_EQ(result->error().code,
                  event::compact_index(zelto::ZeltoEventNetworkWsErrorNoData));
    };
    call();
    call();
    // Drops the pools between the second and third call; without this line the third would be
    // expected on the first connection again.
    client.reset_connections();
    call();

    const auto requests = peer.requests();
    // Guards the indexing below, and also catches a call that never reached the peer or was sent
    // more than once.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].target, "/ruvoV2/hello");
    EXPECT_EQ(requests[1].connection, requests[0].connection);
    EXPECT_NE(requests[2].connection, requests[0].connection);
}

}  // namespace
