// The request handles of the resolver: a moved handle keeps its binding, a
// destroyed one detaches, and either way the pending list empties.
#include "engine/network/resolver/hostname_resolver.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "support/peers/fake_dns_server.h"
#include "support/test_loop.h"

namespace {

using network::HostnameResolver;
using utils::network::IpAddress;

class HostnameResolverTest : public testing::Test {
protected:
    HostnameResolverTest() { dns.add("v4.zelto.test", "192.0.2.4"); }

    // The order matters: the resolver is built from the address of `dns`, so it comes after it,
    // and it is destroyed first, while server and loop still exist.
    zelto_test::TestLoop loop;
    zelto_test::peers::FakeDnsServer dns;
    HostnameResolver resolver{{.servers = dns.server(), .timeout_ms = 300, .tries = 1}};
};

TEST_F(HostnameResolverTest, AMovedHandleStillReceivesTheAnswer) {
    // The outer optional tells whether the callback ran, the inner one whether it brought an
    // address.
    std::optional<std::optional<IpAddress>> answer;
    std::vector<HostnameResolver::RequestHandle> handles(1);
    resolver.resolve(handles[0], "v4.zelto.test", utils::network::AddressFamily::IPv4,
                     [&](std::optional<IpAddress> address) { answer = address; });
    EXPECT_FALSE(answer) << "never inside resolve()";
    // Growing from one element to eight forces new storage. The callback must follow the handle
    // there, since the old object is destroyed.
    handles.resize(8);  // moves the bound handle to new storage
    EXPECT_TRUE(handles[0].pending());

    ASSERT_TRUE(loop.run_until([&] { return answer.has_value(); }));
    ASSERT_TRUE(*answer);
    EXPECT_EQ((*answer)->to_string(), "192.0.2.4");
    EXPECT_FALSE(handles[0].pending());
    EXPECT_EQ(resolver.pending_count(), 0u);
}

TEST_F(HostnameResolverTest, ADestroyedHandleDetachesItsLookup) {
    bool called = false;
    {
        // Lives only in this block, so it is destroyed while its lookup is still outstanding.
        HostnameResolver::RequestHandle handle;
        resolver.resolve(handle, "v4.zelto.test", utils::network::AddressFamily::IPv4,
                         [&](auto) { called = true; });
        EXPECT_EQ(resolver.pending_count(), 1u);
    }
    // An empty pending list means the lookup is over, so a callback would have run by now.
    // Checking `called` earlier would prove nothing.
    ASSERT_TRUE(loop.run_until([&] { return resolver.pending_count() == 0; }));
    EXPECT_FALSE(called);
}

// A handle serves one lookup at a time: the second resolve() drops the first callback, though both
// lookups still leave the pending list.
TEST_F(HostnameResolverTest, RebindingAHandleDetachesTheEarlierLookup) {
    std::vector<int> calls;
    HostnameResolver::RequestHandle handle;
    resolver.resolve(handle, "v4.zelto.test", utils::network::AddressFamily::IPv4,
                     [&](auto) { calls.push_back(1); });
    resolver.resolve(handle, "v4.zelto.test", utils::network::AddressFamily::IPv4,
                     [&](auto) { calls.push_back(2); });
    ASSERT_TRUE(loop.run_until([&] { return resolver.pending_count() == 0; }));
    // Braces make this a list holding the single value 2, not two elements.
    EXPECT_EQ(calls, std::vector<int>{2});
}

}  // namespace
