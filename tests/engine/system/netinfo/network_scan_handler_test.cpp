// The network-change hook: fresh pools, a new family check and refresh, and
// the start latch that only a complete refresh opens.
#include "engine/system/netinfo/network_scan_handler.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/runtime/async/async_latch.h"
#include "net_info_fixture.h"

namespace {

// The tests call the handler as the network-change hook would, with a scan's two optional
// families, and watch a coroutine that waits on the start latch. The fixture starts that coroutine
// in its constructor, so `released` stays empty until the latch opens and then holds the reason it
// opened with. The scripted peer records the netInfo requests, and a refresh only makes progress
// while the loop runs.
constexpr utils::network::AddressFamily kIpv4 = utils::network::AddressFamily::IPv4;

using utils::event_loop::ResumeReason;

utils::async::Task<void> await_latch(utils::event_loop::AsyncLatch<ResumeReason>& latch,
                                     std::optional<ResumeReason>& out) {
    out = co_await latch;
}

class NetworkScanHandlerTest : public net_info_test::NetInfoTest {
protected:
    NetworkScanHandlerTest() : waiter(await_latch(latch, released)) {}

    network::NetworkScanHandler handler() {
        return network::NetworkScanHandler(manager->client(), *net_info, latch);
    }

    // The waiter's coroutine keeps references to the latch and to `released`, so both must stay
    // declared before it: they are then built earlier and destroyed later.
    utils::event_loop::AsyncLatch<ResumeReason> latch{loop.delegate(), &root};
    std::optional<ResumeReason> released;
    utils::async::Task<void> waiter;
};

TEST_F(NetworkScanHandlerTest, AScanWithoutFamiliesOpensTheLatchAtOnce) {
    handler()(std::nullopt, std::nullopt);
    // The loop has not run since the call, so the latch must have resumed its waiter within the
    // call itself.
    EXPECT_EQ(released, ResumeReason::Ok);
    EXPECT_TRUE(peer.requests_of("netInfo").empty());
}

TEST_F(NetworkScanHandlerTest, TheLatchOpensOnceTheRefreshHasFilledTheRecords) {
    const auto pool_before = manager->client().connection_pool(kIpv4);
    handler()(kIpv4, kIpv4);
    EXPECT_NE(manager->client().connection_pool(kIpv4), pool_before);
    EXPECT_FALSE(released) << "the refresh is still running";

    ASSERT_TRUE(loop.run_until([&] { return released.has_value(); }));
    EXPECT_EQ(released, ResumeReason::Ok);
    EXPECT_EQ(data.network.ipV4->address, "127.0.0.1");
    EXPECT_TRUE(recorder.contains(26100));
}

TEST_F(NetworkScanHandlerTest, OnlyTheSecondOfTwoQuickScansOpensTheLatch) {
    // The 30 s delay leaves the first request unanswered while the second scan arrives.
    peer.script("netInfo", {.delay = std::chrono::seconds(30)});
    const auto scan = handler();
    scan(kIpv4, kIpv4);
    ASSERT_TRUE(loop.run_until([&] { return !peer.requests_of("netInfo").empty(); }));
    // Taken before the second scan so that it belongs to the first refresh. It yields 1 for the
    // cancelled one, where a refresh that sends no request yields 0.
    utils::async::Task<std::int32_t> first = net_info->wait();
    scan(kIpv4, kIpv4);

    EXPECT_EQ(run(std::move(first)), 1);
    EXPECT_FALSE(released) << "a cancelled refresh leaves the latch closed";
    ASSERT_TRUE(loop.run_until([&] { return released.has_value(); }));
    EXPECT_EQ(released, ResumeReason::Ok);
    EXPECT_EQ(peer.requests_of("netInfo").size(), 2u);
}

TEST_F(NetworkScanHandlerTest, ARefreshWithoutRequestLeavesTheLatchClosed) {
    data.info.app.appPlatform = "toaster";
    handler()(kIpv4, kIpv4);
    EXPECT_EQ(run(net_info->wait()), 0);
    // Gives a release that comes late the time to show up.
    loop.run_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(released);

    data.info.app.appPlatform = "";
    handler()(kIpv4, kIpv4);
    ASSERT_TRUE(loop.run_until([&] { return released.has_value(); }));
}

}  // namespace
