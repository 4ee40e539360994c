// The live test records as handles: their defaults, getters wired to their
// own fields, the editable lock on views of engine data at every level, deep
// and editable copies, and nested views that write through to their parent.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/api/record/field_list.h"
#include "engine/api/record/record_access.h"
#include "engine/api/test/test.h"
#include "live_samples.h"

namespace {

namespace pimpl = zelto::pimpl;
using nlohmann::json;
using namespace zelto;

// A default handle owns its data, so it is editable, unlike a view made from a pointer to engine
// data. Optional parts start out absent, while the config and the pool are there from the
// beginning.
TEST(LiveRecordsClassTest, DefaultRecordsAreEditableAndHoldNoParts) {
    const zelto::Test test;
    EXPECT_FALSE(test.running());
    EXPECT_EQ(test.step(), ZeltoEventNone);
    EXPECT_EQ(test.interruptEvent(), ZeltoEventNone);
    EXPECT_EQ(test.interruptStep(), ZeltoEventNone);
    EXPECT_EQ(test.globalStatus(), TestStatusNone);
    EXPECT_FALSE(test.speed() || test.browse() || test.stream() || test.ispApi());
    // The configs are compared through their JSON, so this covers the written keys; the editable
    // flags are not among them and are checked on the data itself.
    EXPECT_EQ(test.config().toJson(), TestConfig().toJson());
    // The lock is a flag on each nested record, not one flag at the top, so the inner levels are
    // looked at one by one.
    const auto& data = pimpl::data_of(test);
    EXPECT_TRUE(data.editable && data.config.editable && data.config.speed.download.editable &&
                data.config.stream.editable);

    const TestSpeed speed;
    EXPECT_EQ(speed.status(), TestStatusNone);
    EXPECT_FALSE(speed.download() || speed.upload() || speed.latency());
    EXPECT_TRUE(pimpl::data_of(speed.pool()).editable);

    EXPECT_EQ(TestStream().provider(), StreamProviderType::None);
    EXPECT_EQ(TestStream().status(), TestStatusNone);
    EXPECT_EQ(TestStreamSample().status(), TestStatusNone);
    EXPECT_EQ(TestBrowse().status(), TestStatusNone);
    EXPECT_EQ(TestBrowseSample().status(), TestStatusNone);
    EXPECT_EQ(TestLatencySample().status(), TestStatusNone);
    EXPECT_FALSE(TestIspApi().apiStartResp() || TestIspApi().apiEndResp());
}

// What a getter returns, in the form the record's JSON gives the same field.
json as_json(bool value) {
    // Being no template, this overload is preferred for bool over the one for integral types,
    // which would match as well.
    return value;
}
json as_json(double value) {
    return value;
}
// Takes integers of any width and enums. The JSON library writes an enum as its underlying number,
// which is also how the records write it: the default status appears as 1000, for example.
template <class N>
requires std::is_integral_v<N> || std::is_enum_v<N> json as_json(N value) {
    return value;
}
json as_json(const std::string& value) {
    return value;
}
json as_json(const std::vector<std::string>& value) {
    return value;
}
json as_json(const std::map<std::string, std::string>& value) {
    return value;
}
// Accepts any handle through its Record base. The text is parsed again so that nested records are
// compared as values, whatever the order of their keys.
template <class R>
json as_json(const Record<R>& record) {
    return json::parse(record.toJson());
}
// An absent part becomes JSON null, which expect_getters takes as a sign to look for a missing key
// instead of an equal value.
template <class R>
json as_json(const std::optional<R>& record) {
    return record ? as_json(*record) : json();  // null: the key must be absent
}
// Converts element by element and keeps the list order, so a getter that returned the right
// records in another order would fail. A list of plain strings takes the overload above instead.
template <class R>
json as_json(const std::vector<R>& records) {
    json list = json::array();
    for (const auto& record : records) {
        list.push_back(as_json(record));
    }
    return list;
}

// Pairs a key with the call that should read the same field. The key only refers to its
// characters, which is fine for the string literals that GETTER makes.
template <class R>
struct Getter {
    std::string_view key;
    std::function<json(const R&)> read;
};

// Key and method call come from the same token, so they cannot drift apart: GETTER(TestSpeed,
// pool) gives the key "pool" and a call of pool(). A name without a getter does not compile. The
// type R must be named, as the lambda's parameter needs it.
#define GETTER(R, name)                                     \
    Getter<R> {                                             \
#name, [](const R& r) { return as_json(r.name()); } \
    }

// Every getter of R against its key in R's JSON: a getter that reads another
// field, or a field without a getter, shows.
template <class R>
void expect_getters(const pimpl::record_data_t<R>& engine, const std::vector<Getter<R>>& getters) {
    // Catches a field that was added to the data but not to the list given here. The comparison
    // goes on after a mismatch, so wrong getters still show up in the same run.
    EXPECT_EQ(getters.size(), pimpl::field_count<pimpl::record_data_t<R>>());
    // The view only points at the engine data. Callers pass temporaries, and these live until the
    // call of expect_getters has ended, so the view must not be kept beyond it.
    const R view(&engine);
    const json written = json::parse(view.toJson());
    for (const auto& getter : getters) {
        SCOPED_TRACE(getter.key);
        const json value = getter.read(view);
        // Only an absent optional reads as null, so a null here demands that the record leaves the
        // key out.
        if (value.is_null()) {
            EXPECT_FALSE(written.contains(getter.key));
        } else {
            // A key that is missing from the JSON makes at() throw, which fails the test too. A
            // getter wired to the wrong field is noticed only if the two fields hold different
            // values, so sample data should give each field its own value.
            EXPECT_EQ(value, written.at(getter.key));
        }
    }
}

// Each record has its own list, and a nested record is compared as one whole JSON value in its
// parent's list. A new field therefore needs a GETTER line in the list of its record, or the count
// check in expect_getters fails.
TEST(LiveRecordsClassTest, GettersReadTheirOwnFields) {
    using namespace live_samples;
    expect_getters<zelto::Test>(
        sample_test(),
        {GETTER(zelto::Test, running), GETTER(zelto::Test, timeBeforeNextTest),
         GETTER(zelto::Test, step), GETTER(zelto::Test, interrupted),
         GETTER(zelto::Test, interruptEvent), GETTER(zelto::Test, interruptStep),
         GETTER(zelto::Test, speed), GETTER(zelto::Test, browse), GETTER(zelto::Test, stream),
         GETTER(zelto::Test, globalStatus), GETTER(zelto::Test, globalBytesTransferred),
         GETTER(zelto::Test, ispApi), GETTER(zelto::Test, config)});
    expect_getters<TestSpeed>(
        sample_speed(),
        {GETTER(TestSpeed, status), GETTER(TestSpeed, pool), GETTER(TestSpeed, ipDefaultStack),
         GETTER(TestSpeed, sourcePortRangeMin), GETTER(TestSpeed, sourcePortRangeMax),
         GETTER(TestSpeed, download), GETTER(TestSpeed, upload), GETTER(TestSpeed, latency)});
    expect_getters<TestSpeedDownload>(
        sample_download(),
        {GETTER(TestSpeedDownload, threads), GETTER(TestSpeedDownload, duration),
         GETTER(TestSpeedDownload, slowStartDuration), GETTER(TestSpeedDownload, connectionTime),
         GETTER(TestSpeedDownload, handshakeTime),
         GETTER(TestSpeedDownload, averageExcludingSlowStart),
         GETTER(TestSpeedDownload, averageIncludingSlowStart), GETTER(TestSpeedDownload, peak),
         GETTER(TestSpeedDownload, tcpPacketLoss), GETTER(TestSpeedDownload, tcpLoadedLatency),
         GETTER(TestSpeedDownload, tcpLoadedJitter), GETTER(TestSpeedDownload, bytesTransferred),
         GETTER(TestSpeedDownload, samples), GETTER(TestSpeedDownload, serversStats),
         GETTER(TestSpeedDownload, serverIdentifiers)});
    // The upload has the getters of the download except tcpPacketLoss, so the two lists cannot
    // simply be shared.
    expect_getters<TestSpeedUpload>(
        sample_upload(),
        {GETTER(TestSpeedUpload, threads), GETTER(TestSpeedUpload, duration),
         GETTER(TestSpeedUpload, slowStartDuration), GETTER(TestSpeedUpload, connectionTime),
         GETTER(TestSpeedUpload, handshakeTime), GETTER(TestSpeedUpload, averageExcludingSlowStart),
         GETTER(TestSpeedUpload, averageIncludingSlowStart), GETTER(TestSpeedUpload, peak),
         GETTER(TestSpeedUpload, tcpLoadedLatency), GETTER(TestSpeedUpload, tcpLoadedJitter),
         GETTER(TestSpeedUpload, bytesTransferred), GETTER(TestSpeedUpload, samples),
         GETTER(TestSpeedUpload, serversStats), GETTER(TestSpeedUpload, serverIdentifiers)});
    expect_getters<TestSpeedLatency>(
        sample_latency_phase(),
        {GETTER(TestSpeedLatency, average), GETTER(TestSpeedLatency, minimum),
         GETTER(TestSpeedLatency, median), GETTER(TestSpeedLatency, jitter),
         GETTER(TestSpeedLatency, samples), GETTER(TestSpeedLatency, serversStats),
         GETTER(TestSpeedLatency, serverIdentifiers)});
    expect_getters<TestBitrateSample>(
        sample_bitrate(2),
        {GETTER(TestBitrateSample, timeProgressExcludingSlowStart),
         GETTER(TestBitrateSample, timeProgressIncludingSlowStart),
         GETTER(TestBitrateSample, sizeProgressIncludingSlowStart),
         GETTER(TestBitrateSample, slowStartPeriod), GETTER(TestBitrateSample, bitrate),
         GETTER(TestBitrateSample, duration), GETTER(TestBitrateSample, bytesTransferred)});
    expect_getters<TestLatencySample>(
        sample_latency(2), {GETTER(TestLatencySample, status), GETTER(TestLatencySample, progress),
                            GETTER(TestLatencySample, latency)});
    expect_getters<TestServerBitrateStats>(
        sample_server_bitrate(5),
        {GETTER(TestServerBitrateStats, server), GETTER(TestServerBitrateStats, tag),
         GETTER(TestServerBitrateStats, bytesTransferred),
         GETTER(TestServerBitrateStats, averageExcludingSlowStart),
         GETTER(TestServerBitrateStats, averageIncludingSlowStart),
         GETTER(TestServerBitrateStats, peak), GETTER(TestServerBitrateStats, tcpPacketLoss),
         GETTER(TestServerBitrateStats, tcpLoadedLatency),
         GETTER(TestServerBitrateStats, tcpLoadedJitter), GETTER(TestServerBitrateStats, tcpInfo),
         GETTER(TestServerBitrateStats, samples)});
    // The latency figures of a server have no median, unlike those of the whole phase.
    expect_getters<TestServerLatencyStats>(
        sample_server_latency(5),
        {GETTER(TestServerLatencyStats, server), GETTER(TestServerLatencyStats, tag),
         GETTER(TestServerLatencyStats, average), GETTER(TestServerLatencyStats, minimum),
         GETTER(TestServerLatencyStats, jitter), GETTER(TestServerLatencyStats, samples)});
    expect_getters<TestBrowse>(
        sample_browse(),
        {GETTER(TestBrowse, status), GETTER(TestBrowse, ipDefaultStack),
         GETTER(TestBrowse, globalProgress), GETTER(TestBrowse, timeBeforeNextUrl),
         GETTER(TestBrowse, timeElapsed), GETTER(TestBrowse, performanceRateAverage),
         GETTER(TestBrowse, bytesTransferred), GETTER(TestBrowse, samples)});
    expect_getters<TestBrowseSample>(
        sample_browse_page(2),
        {GETTER(TestBrowseSample, status), GETTER(TestBrowseSample, progress),
         GETTER(TestBrowseSample, url), GETTER(TestBrowseSample, urlId),
         GETTER(TestBrowseSample, firstContentfulPaint), GETTER(TestBrowseSample, loadingTime),
         GETTER(TestBrowseSample, performanceRate), GETTER(TestBrowseSample, bytesTransferred)});
    // The provider is an enum class, so it goes through the enum overload of as_json and is
    // compared as a number.
    expect_getters<TestStream>(
        sample_stream(),
        {GETTER(TestStream, status), GETTER(TestStream, ipDefaultStack), GETTER(TestStream, player),
         GETTER(TestStream, playerVersion), GETTER(TestStream, provider), GETTER(TestStream, code),
         GETTER(TestStream, videoId), GETTER(TestStream, globalProgress),
         GETTER(TestStream, currentPlayingProgress), GETTER(TestStream, currentLoadingProgress),
         GETTER(TestStream, timeBeforeNextResolution), GETTER(TestStream, timeElapsed),
         GETTER(TestStream, performanceRateAverage), GETTER(TestStream, bytesTransferred),
         GETTER(TestStream, samples)});
    expect_getters<TestStreamSample>(
        sample_resolution(1080),
        {GETTER(TestStreamSample, status), GETTER(TestStreamSample, progress),
         GETTER(TestStreamSample, serverHost), GETTER(TestStreamSample, resolution),
         GETTER(TestStreamSample, width), GETTER(TestStreamSample, height),
         GETTER(TestStreamSample, fps), GETTER(TestStreamSample, transport),
         GETTER(TestStreamSample, codec), GETTER(TestStreamSample, codecId),
         GETTER(TestStreamSample, codecFeatures), GETTER(TestStreamSample, loadingTime),
         GETTER(TestStreamSample, bufferingTime), GETTER(TestStreamSample, bufferingCount),
         GETTER(TestStreamSample, playingTime), GETTER(TestStreamSample, performanceRate),
         GETTER(TestStreamSample, bytesTransferred)});
    // The two exchanges are optional parts: if one is absent in the sample, its key must be
    // missing from the JSON.
    expect_getters<TestIspApi>(
        sample_isp_api(),
        {GETTER(TestIspApi, apiSpec), GETTER(TestIspApi, ipv4), GETTER(TestIspApi, ipv6),
         GETTER(TestIspApi, authStatus), GETTER(TestIspApi, authStatusCode),
         GETTER(TestIspApi, authError), GETTER(TestIspApi, authTime),
         GETTER(TestIspApi, apiStartResp), GETTER(TestIspApi, apiEndResp)});
    expect_getters<TestIspApiUrlResp>(
        sample_exchange(404),
        {GETTER(TestIspApiUrlResp, url), GETTER(TestIspApiUrlResp, method),
         GETTER(TestIspApiUrlResp, statusCode), GETTER(TestIspApiUrlResp, statusMessage),
         GETTER(TestIspApiUrlResp, headers), GETTER(TestIspApiUrlResp, body),
         GETTER(TestIspApiUrlResp, time)});
}

TEST(LiveRecordsClassTest, ListsComeBackAsViewsInListOrder) {
    // The engine data has to outlive every view taken below, because the views hold its address.
    const auto engine = live_samples::sample_browse();
    // The TestBrowse handle is gone after this statement, yet the sample views stay usable, since
    // they point into the engine data and not into the handle.
    const auto samples = TestBrowse(&engine).samples();
    ASSERT_EQ(samples.size(), 3u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Comparing addresses proves more than equal values would: element i of the list is the
        // very element i of the engine's vector.
        EXPECT_EQ(samples[i].impl(), &engine.samples[i]) << "a view, not a copy";
    }
    // A handle that owns its data gives an empty list as well when nothing was added.
    EXPECT_TRUE(TestSpeedLatency().samples().empty());
}

// Tries fromJson on every level of a test, leaves first: a successful read
// replaces its record whole, so the parts inside it must be tried before.
std::vector<std::pair<std::string, bool>> try_every_level(const zelto::Test& test) {
    // The test handed in must have every optional part and at least one element in each list, as
    // the calls below dereference and take front() or back() without checking. Results are
    // collected instead of asserted, so that one walk serves both the locked views and the
    // editable copy.
    std::vector<std::pair<std::string, bool>> results;
    const auto add = [&](std::string level, bool accepted) {
        results.emplace_back(std::move(level), accepted);
    };
    // The parts are held as handles, which refer to the test's data. A change made through them
    // reaches the test itself and not a private copy.
    const auto speed = *test.speed();
    const auto download = *speed.download();
    // Each server goes from the inside out: its server record, a sample, then the stats entry.
    // Reading {"tag":"x"} into the entry first would empty its samples, and front() would then
    // have nothing to return.
    for (auto stats : download.serversStats()) {
        add("download server", stats.server().fromJson(R"({"name":"x"})"));
        add("download server sample", stats.samples().front().fromJson(R"({"duration":1})"));
        add("download server stats", stats.fromJson(R"({"tag":"x"})"));
    }
    add("download sample", download.samples().back().fromJson(R"({"duration":1})"));
    // Works on a temporary copy of the const handle. Handles made by copy share their data, so the
    // read still lands in the test.
    add("download", TestSpeedDownload(download).fromJson(R"({"threads":1})"));
    add("upload", speed.upload()->fromJson(R"({"threads":1})"));
    // Unlike the download servers, only the first latency server is tried, which adds three
    // results whatever the length of the list.
    const auto latency = *speed.latency();
    auto latency_stats = latency.serversStats().front();
    add("latency server", latency_stats.server().fromJson(R"({"name":"x"})"));
    add("latency server sample", latency_stats.samples().front().fromJson(R"({"latency":1})"));
    add("latency server stats", latency_stats.fromJson(R"({"tag":"x"})"));
    add("latency sample", latency.samples().front().fromJson(R"({"latency":1})"));
    add("latency", TestSpeedLatency(latency).fromJson(R"({"average":1})"));
    add("pool", speed.pool().fromJson(R"({"name":"x"})"));
    // Must come after the download, upload, latency and pool, because a record read from a
    // document with nothing but a status has no phases left.
    add("speed", TestSpeed(speed).fromJson(R"({"status":1001})"));
    add("browse sample", test.browse()->samples().front().fromJson(R"({"url":"x"})"));
    add("browse", test.browse()->fromJson(R"({"status":1001})"));
    add("stream sample", test.stream()->samples().front().fromJson(R"({"codec":"x"})"));
    add("stream", test.stream()->fromJson(R"({"status":1001})"));
    add("start call", test.ispApi()->apiStartResp()->fromJson(R"({"statusCode":200})"));
    add("end call", test.ispApi()->apiEndResp()->fromJson(R"({"statusCode":200})"));
    // Follows both calls for the same reason: the document names neither exchange, so a successful
    // read drops them.
    add("isp api", test.ispApi()->fromJson(R"({"apiSpec":"x"})"));
    add("config download", test.config().speed().download().fromJson(R"({"threads":1})"));
    // The download settings lie inside the config and are therefore tried just before it.
    add("config", test.config().fromJson(R"({"repeat":3})"));
    // Has to be the last step. The document holds only the running flag, so in an editable test
    // all the parts used above are gone afterwards.
    add("test", zelto::Test(test).fromJson(R"({"running":false})"));
    return results;
}

TEST(LiveRecordsClassTest, ViewsOfEngineDataRefuseChangesAtEveryLevel) {
    const pimpl::Test engine = live_samples::sample_test();
    const zelto::Test view(&engine);
    // The text is taken before any attempt, to compare with once every level has been tried.
    const std::string before = view.toJson();

    // On a locked view each read is refused and leaves its record as it was, so the later steps of
    // the walk still find all their parts.
    for (const auto& [level, accepted] : try_every_level(view)) {
        EXPECT_FALSE(accepted) << level;
    }
    // The setters give no result that is checked here, so whether they were ignored can be seen
    // only in the unchanged JSON below.
    view.config().speed().download().setThreads(1);
    view.config().setRepeat(3);
    EXPECT_EQ(view.toJson(), before);
    // Comparing the data with a freshly built sample looks at the engine side directly, beyond
    // what the view writes as JSON.
    EXPECT_TRUE(engine == live_samples::sample_test());
}

TEST(LiveRecordsClassTest, ACopyIsDeepAndEditableAtEveryLevel) {
    const pimpl::Test engine = live_samples::sample_test();
    // The view made from the engine data is locked, and copy() turns it into a handle that owns
    // separate data with the lock lifted at each level.
    const zelto::Test copy = zelto::Test(&engine).copy();

    const auto results = try_every_level(copy);
    // Two download servers of three levels each, then the 20 other levels.
    EXPECT_EQ(results.size(), 26u) << "no level was skipped";
    for (const auto& [level, accepted] : results) {
        EXPECT_TRUE(accepted) << level;
    }
    EXPECT_TRUE(engine == live_samples::sample_test()) << "the copy shares nothing";
    // The last read went through another handle made from this copy, and its value is seen here
    // because the two share their data.
    EXPECT_FALSE(copy.running());
}

TEST(LiveRecordsClassTest, ASampleChangedInACopyChangesOnlyTheCopy) {
    const pimpl::Test engine = live_samples::sample_test();
    const zelto::Test copy = zelto::Test(&engine).copy();

    // The temporary browse handle and the list both end with this statement, but the sample handle
    // still refers to the data of the copy, so the change below is not lost.
    auto second = copy.browse()->samples()[1];
    ASSERT_TRUE(second.fromJson(R"({"url":"https://changed.example"})"));
    // The sample is fetched anew from the copy, which shows that the write reached the shared data
    // and not just the handle named second.
    EXPECT_EQ(copy.browse()->samples()[1].url(), "https://changed.example");
    // The neighbouring element must be untouched, which rules out a write to the wrong index.
    EXPECT_EQ(copy.browse()->samples()[0].url(), engine.browse->samples[0].url);
    EXPECT_EQ(zelto::Test(&engine).browse()->samples()[1].url(), engine.browse->samples[1].url);
    // Guards the checks above: if the engine sample already had this address, they would prove
    // nothing.
    EXPECT_NE(engine.browse->samples[1].url, "https://changed.example");
}

TEST(LiveRecordsClassTest, NestedViewsOfAnOwnedTestWriteThroughToIt) {
    zelto::Test test;
    // Reading the document creates the speed and download parts, which a default test does not
    // have. The dereferences below depend on this.
    ASSERT_TRUE(test.fromJson(R"({"speed":{"download":{"threads":8}}})"));
    // This is a plain copy of the handle, not copy(), so both names refer to the same data.
    zelto::Test shared = test;

    // The change goes in through temporaries of one handle and is read back through the other:
    // threads goes from 8 to 3 in both.
    ASSERT_TRUE(test.speed()->download()->fromJson(R"({"threads":3})"));
    EXPECT_EQ(json::parse(shared.toJson())["speed"]["download"]["threads"], 3);

    // An empty object is a valid document that names no part, and since a read replaces the whole
    // record, the speed part disappears for both handles.
    ASSERT_TRUE(shared.fromJson("{}"));
    EXPECT_FALSE(test.speed()) << "handles made by copy share one data";
}

}  // namespace
