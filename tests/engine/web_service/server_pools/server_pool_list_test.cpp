// Refreshing the server-pool list against the local web service: ids first,
// then pools in chunks of 500, the list as the host sees it at each event,
// the failures that keep what was there, and one refresh at a time.
#include "engine/web_service/server_pools/server_pool_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

#include "engine/api/event_type.h"
#include "engine/web_service/client/service_fixture.h"

namespace {

using nlohmann::json;
using web_service_test::log_lines;
using zelto_test::peers::WebServiceReply;

// The tests queue replies on a scripted web service peer, start a refresh and run the event loop
// until the list reports that it is no longer refreshing. They then compare the requests the peer
// received, the pool events recorded on the way, and the list left in the shared engine data.
// Replies must be queued before the refresh that uses them, in the order in which its requests go
// out.
constexpr int kReady = zelto::ZeltoEventTestSpeedServersPoolsReady;
constexpr int kReset = zelto::ZeltoEventTestSpeedServersPoolsReset;
constexpr int kError = zelto::ZeltoEventTestSpeedServersPoolsError;

// One pool event with the list's length at that moment.
struct Seen {
    int id;
    std::size_t pools;

    friend bool operator==(const Seen&, const Seen&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Seen& seen) {
        return out << "{" << seen.id << ", " << seen.pools << "}";
    }
};

class PoolEvents final : public event::EventDelegateBase {
public:
    PoolEvents(event::EventManager& manager, const core::EngineData& data) : data_(data) {
        manager.subscribe(this);
    }

    // The length is read inside the callback, so a test can tell what was already in the list when
    // the event arrived. Other event ids are dropped, which lets tests compare the whole sequence
    // exactly.
    void onEvent(const event::Event& event) override {
        const int id = static_cast<int>(event.properties.definition->id);
        if (id == kReady || id == kReset || id == kError) {
            seen.push_back({id, data_.info.serversPoolsList.size()});
        }
    }

    std::vector<Seen> seen;

private:
    const core::EngineData& data_;
};

// Both ends are included: ids_from(1001, 1001) holds one id. The subtraction is unsigned, so
// `first` must not exceed `last` + 1.
std::vector<std::uint32_t> ids_from(std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> ids(last - first + 1);
    std::iota(ids.begin(), ids.end(), first);
    return ids;
}

class ServerPoolListTest : public web_service_test::ServiceTest {
protected:
    ServerPoolListTest() {
        data.info.app.appPlatform = "desktop";
        data.network.ipV4.emplace().available = true;
        make_manager();
        list = std::make_unique<test::ServerPoolList>(*manager, events, data, &root);
    }

    // A pool entry as the service writes it, with its own id and name.
    json pool(std::uint32_t id) const {
        // Starting from the peer's own default entry keeps the remaining fields as the peer writes
        // them; only the id and name vary.
        json entry = peer.default_body("getPoolList", {{"idsOnly", false}})["PoolList"][0];
        entry["Id"] = id;
        entry["Name"] = "pool " + std::to_string(id);
        return entry;
    }

    json pools(const std::vector<std::uint32_t>& ids) const {
        json entries = json::array();
        for (const auto id : ids) {
            entries.push_back(pool(id));
        }
        return {{"PoolList", entries}};
    }

    void script_ids(const std::vector<std::uint32_t>& ids) {
        peer.script("getPoolList", {.body = {{"PoolListIds", ids}}});
    }

    // True means the refresh ended while the loop ran, not that it succeeded: the failure tests
    // expect true as well. A refresh turned down at once satisfies the condition without a
    // request.
    bool refresh(std::optional<zelto::ProtocolType> protocol = std::nullopt) {
        list->refresh(protocol);
        return loop.run_until([this] { return !list->refreshing(); });
    }

    std::vector<std::uint32_t> listed_ids() const {
        std::vector<std::uint32_t> ids;
        for (const auto& pool : data.info.serversPoolsList) {
            ids.push_back(pool.poolId);
        }
        return ids;
    }

    // A list from an earlier refresh.
    void earlier_list() { data.info.serversPoolsList.emplace_back().poolId = 4242; }

    // Declared before `list`, so it is destroyed after it and can still take an event sent while
    // the list is being destroyed.
    PoolEvents pool_events{events, data};
    std::unique_ptr<test::ServerPoolList> list;
};

TEST_F(ServerPoolListTest, IdsThenPoolsInChunksOf500PublishedChunkByChunk) {
    earlier_list();
    // 1001 ids are two full chunks and a last one of a single id, which makes four requests with
    // the one for the ids.
    script_ids(ids_from(1, 1001));
    for (const auto& [first, last] : {std::pair{1u, 500u}, {501u, 1000u}, {1001u, 1001u}}) {
        peer.script("getPoolList", {.body = pools(ids_from(first, last))});
    }

    ASSERT_TRUE(refresh());

    const auto requests = peer.requests_of("getPoolList");
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].body.value("idsOnly", false), true);
    EXPECT_FALSE(requests[0].body.contains("poolIds"));
    EXPECT_FALSE(requests[0].body.contains("testMode"));
    const std::vector<std::vector<std::uint32_t>> chunks = {ids_from(1, 500), ids_from(501, 1000),
                                                            ids_from(1001, 1001)};
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        SCOPED_TRACE(i);
        // The fallback is the opposite of the expected value, so a missing key fails the check
        // too.
        EXPECT_EQ(requests[i + 1].body.value("idsOnly", true), false);
        EXPECT_EQ(requests[i + 1].body["poolIds"].get<std::vector<std::uint32_t>>(), chunks[i]);
    }
    // The first ready event already sees 0 pools: the earlier entry is gone once the ids arrive,
    // before any chunk. The reset event comes once, after the last chunk.
    EXPECT_EQ(pool_events.seen,
              (std::vector<Seen>{
                  {kReady, 0}, {kReady, 500}, {kReady, 1000}, {kReady, 1001}, {kReset, 1001}}));
    EXPECT_EQ(listed_ids(), ids_from(1, 1001));
    EXPECT_EQ(data.info.serversPoolsList[1000].name, "pool 1001");
}

TEST_F(ServerPoolListTest, NoIdsEmptyTheListAndEndAtOnce) {
    earlier_list();
    script_ids({});

    ASSERT_TRUE(refresh());

    EXPECT_EQ(peer.requests_of("getPoolList").size(), 1u);
    EXPECT_TRUE(data.info.serversPoolsList.empty());
    EXPECT_EQ(pool_events.seen, (std::vector<Seen>{{kReady, 0}, {kReset, 0}}));
}

TEST_F(ServerPoolListTest, AFailedIdRequestKeepsTheEarlierList) {
    struct Case {
        const char* name;
        std::optional<WebServiceReply> reply;  // none: nothing may be sent
        std::optional<zelto::ProtocolType> protocol;
        std::string logged;
    };
    const Case cases[] = {
        {"service error", WebServiceReply{.status = 500}, std::nullopt,
         "response error: Internal Server Error"},
        {"no ids", WebServiceReply{.body = json::object()}, std::nullopt,
         "missing PoolListIds in response"},
        {"no protocol word", std::nullopt, zelto::ProtocolType::None, "Invalid protocol type"},
    };
    earlier_list();
    // The cases share one fixture, so the log and events are cleared for each. The peer's requests
    // keep adding up, hence the count taken before and subtracted after.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zelto_test::LogCapture::clear();
        pool_events.seen.clear();
        const std::size_t sent_before = peer.requests_of("getPoolList").size();
        if (c.reply) {
            peer.script("getPoolList", *c.reply);
        }

        ASSERT_TRUE(refresh(c.protocol));

        EXPECT_EQ(peer.requests_of("getPoolList").size() - sent_before, c.reply ? 1u : 0u);
        EXPECT_EQ(listed_ids(), (std::vector<std::uint32_t>{4242}));
        // The length of 1 is the earlier entry, still in place when the error is announced.
        EXPECT_EQ(pool_events.seen, (std::vector<Seen>{{kError, 1}}));
        EXPECT_EQ(log_lines("server-pool-list", "error"), (std::vector<std::string>{c.logged}));
    }
}

TEST_F(ServerPoolListTest, AFailedChunkKeepsTheChunksBeforeIt) {
    // 1200 ids would take chunks of 500, 500 and 200. The second chunk's reply lacks PoolList, so
    // the third is never requested: three requests in all, and 500 pools stay.
    script_ids(ids_from(1, 1200));
    peer.script("getPoolList", {.body = pools(ids_from(1, 500))});
    peer.script("getPoolList", {.body = {{"PoolListIds", json::array()}}});

    ASSERT_TRUE(refresh());

    EXPECT_EQ(peer.requests_of("getPoolList").size(), 3u);
    EXPECT_EQ(listed_ids(), ids_from(1, 500));
    EXPECT_EQ(pool_events.seen, (std::vector<Seen>{{kReady, 0}, {kReady, 500}, {kError, 500}}));
    EXPECT_EQ(log_lines("server-pool-list", "error"),
              (std::vector<std::string>{"missing PoolList in response"}));
}

TEST_F(ServerPoolListTest, ARefreshAskedWhileOneRunsIsIgnoredWhateverItsProtocol) {
    // The delay holds the first refresh open while the second call is made.
    peer.script("getPoolList", {.body = {{"PoolListIds", json::array()}},
                                .delay = std::chrono::milliseconds(200)});

    list->refresh(std::nullopt);
    ASSERT_TRUE(list->refreshing());
    list->refresh(zelto::ProtocolType::Https);
    ASSERT_TRUE(loop.run_until([this] { return !list->refreshing(); }));

    auto requests = peer.requests_of("getPoolList");
    ASSERT_EQ(requests.size(), 1u);
    // The running refresh was asked without a protocol; a testMode here would mean the ignored
    // call had changed it.
    EXPECT_FALSE(requests[0].body.contains("testMode"));

    // Once it ended, the next call refreshes again, with its own protocol.
    script_ids({});
    ASSERT_TRUE(refresh(zelto::ProtocolType::Https));
    requests = peer.requests_of("getPoolList");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].body.value("testMode", ""), "https");
    // One ready and reset pair per refresh that ran; the ignored call adds no event, not even an
    // error.
    EXPECT_EQ(pool_events.seen,
              (std::vector<Seen>{{kReady, 0}, {kReset, 0}, {kReady, 0}, {kReset, 0}}));
}

TEST_F(ServerPoolListTest, DestroyingTheListEndsItsRefresh) {
    earlier_list();
    peer.script("getPoolList",
                {.body = {{"PoolListIds", json::array()}}, .delay = std::chrono::seconds(3)});
    list->refresh();
    // Waiting until the peer has the request, whose reply is 3 seconds away, makes the destruction
    // fall in the middle of a refresh.
    ASSERT_TRUE(loop.run_until([this] { return !peer.requests_of("getPoolList").empty(); }));

    // The loop does not run again after this, so the error event checked below has to be delivered
    // during the destruction itself.
    list.reset();

    EXPECT_EQ(listed_ids(), (std::vector<std::uint32_t>{4242}));
    EXPECT_EQ(pool_events.seen, (std::vector<Seen>{{kError, 1}}));
}

}  // namespace
