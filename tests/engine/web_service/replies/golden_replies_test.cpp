// Each golden reply read into its record: every listed key lands in its
// member, lenient forms are converted, unlisted keys are ignored.
#include "golden_replies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/web_service/replies/authentication_reply.h"
#include "engine/web_service/replies/browse_config_reply.h"
#include "engine/web_service/replies/get_pool_list_reply.h"
#include "engine/web_service/replies/get_servers_reply.h"
#include "engine/web_service/replies/hello_reply.h"
#include "engine/web_service/replies/net_info_reply.h"
#include "engine/web_service/replies/parse_reply.h"
#include "engine/web_service/replies/save_result_reply.h"
#include "engine/web_service/replies/stream_config_reply.h"
#include "engine/web_service/replies/streams_reply.h"

namespace {

namespace ws = web_service;

// Reads each canned reply text through parse_reply and compares the members of the resulting
// record with values written out by hand. read_golden stands between the two: a text that fails to
// read is recorded as a test failure and replaced by a default record, so the test body goes on
// and reports its own mismatches too. The tests share no state and may run in any order. Within a
// test, ASSERT_* comes before each step into an optional member or list element that would be
// undefined if absent, while EXPECT_* covers the plain comparisons.
template <class R>
R read_golden(std::string_view text) {
    auto reply = ws::parse_reply<R>(text);
    if (!reply) {
        // ADD_FAILURE records the failure and carries on. ASSERT_* cannot be used here, because it
        // returns without a value and this function has to return an R.
        ADD_FAILURE() << reply.error().message;
        return R{};
    }
    // The move is required: some replies, get_servers::Response among them, cannot be copied.
    return std::move(*reply);
}

TEST(GoldenReplyTest, Authentication) {
    const auto reply =
        read_golden<ws::authentication::AuthenticationResult>(golden::kAuthentication);
    EXPECT_EQ(reply.dateTime, "2024-05-01 10:00:00");
    EXPECT_EQ(reply.token, "tok-8f2a");
    EXPECT_EQ(reply.remainingTime, 3600u);
    EXPECT_EQ(reply.safetyInterval, 300u);
    EXPECT_EQ(reply.retryInterval, 60u);
}

TEST(GoldenReplyTest, Hello) {
    const auto reply = read_golden<ws::hello::Response>(golden::kHello);
    EXPECT_EQ(reply.application.newAppVersion, "5.1.0");
    // EXPECT_FALSE on an optional member tests that it is absent, which differs from a member that
    // is present with an empty text.
    EXPECT_FALSE(reply.application.loadingScreenUpdateUrl);
    EXPECT_EQ(reply.application.needHniUpdate, true);  // the text "1"

    ASSERT_TRUE(reply.user);
    EXPECT_EQ(reply.user->id, 77u);
    EXPECT_EQ(reply.user->avatarUrl, "https://img.example.org/a.png");
    EXPECT_TRUE(reply.user->stayInformed);
    EXPECT_EQ(reply.user->stats.tests, 12u);
    EXPECT_EQ(reply.user->stats.testsOnDeviceSpeed, 5u);
    EXPECT_FALSE(reply.user->stats.signalStrengthsOnDevice);
    // The && stops at a missing device, so customer is looked up only on a device that exists.
    // Both must be present, as the lines below go through both.
    ASSERT_TRUE(reply.user->device && reply.user->device->customer);
    EXPECT_EQ(reply.user->device->id, 9u);
    EXPECT_EQ(reply.user->device->customer->linkedSince, "2023-01-02");
    EXPECT_TRUE(reply.user->device->customer->linked);

    // The first id is 2^64 - 1, the largest std::uint64_t. A reader that went through a signed
    // type or a double would not return it exactly. The extra parentheses keep the comma inside
    // the braces from splitting the macro's arguments.
    EXPECT_EQ(reply.deleteFromHistory, (std::vector<std::uint64_t>{18446744073709551615u, 4}));
    EXPECT_EQ(reply.isp.ip, "203.0.113.7");
    EXPECT_EQ(reply.isp.ipVersion, 4);
    // Variants are equal only when they hold the same alternative with the same value, so this
    // also proves that the ASN was kept as text. The NetInfo test holds the integer side, where a
    // text "3215" would not compare equal.
    EXPECT_EQ(reply.isp.asn, ws::TextOrInteger(std::string("AS3215")));
    EXPECT_FALSE(reply.isp.ipReverse);

    ASSERT_TRUE(reply.geoIp);
    EXPECT_DOUBLE_EQ(reply.geoIp->latitude, 48.85);
    EXPECT_DOUBLE_EQ(reply.geoIp->longitude, 2.35);
    ASSERT_TRUE(reply.terminal);
    EXPECT_EQ(reply.terminal->hashtag, "#box7");
    ASSERT_TRUE(reply.consentLayer);
    EXPECT_EQ(reply.consentLayer->declineExpiryDays, 30u);
    ASSERT_EQ(reply.consentLayer->locales.size(), 1u);
    EXPECT_EQ(reply.consentLayer->locales[0].buttonDecline, "Non");
    EXPECT_EQ(reply.dateTime, "2024-05-01 10:00:01");
}

TEST(GoldenReplyTest, NetInfo) {
    const auto reply = read_golden<ws::net_info::Response>(golden::kNetInfo);
    EXPECT_EQ(reply.isp.ipReverse, "h.example.net");
    EXPECT_EQ(reply.isp.ipVersion, 6);
    EXPECT_EQ(reply.isp.asn, ws::TextOrInteger(std::int32_t{3215}));
    // An absent optional never equals "", so this comparison proves presence as well as emptiness;
    // name on the next line is the absent counterpart.
    EXPECT_EQ(reply.isp.comment, "");  // present, empty
    EXPECT_FALSE(reply.isp.name);
    EXPECT_EQ(reply.isp.mobileIspId, "20801");
    ASSERT_TRUE(reply.geoIp);
    EXPECT_EQ(reply.geoIp->regionCode, "NSW");
    EXPECT_DOUBLE_EQ(reply.geoIp->latitude, -33.9);
}

TEST(GoldenReplyTest, GetPoolList) {
    const auto reply = read_golden<ws::get_pool_list::Response>(golden::kGetPoolList);
    ASSERT_TRUE(reply.poolList);
    ASSERT_EQ(reply.poolList->size(), 1u);
    const auto& pool = reply.poolList->front();
    EXPECT_EQ(pool.id, 12u);
    EXPECT_EQ(pool.operatorName, "Op Co");
    EXPECT_EQ(pool.ipv6, 1);
    EXPECT_EQ(pool.locationAal2, "75");
    EXPECT_EQ(pool.globalBandwidth, 40000u);
    EXPECT_EQ(pool.type, ws::PoolType::Ips);
    EXPECT_EQ(pool.logoUri, "https://s.example.org/l.png");
    // The ids are a list of their own and need not match the pools: 13 appears here although
    // poolList holds only pool 12.
    EXPECT_EQ(reply.poolListIds, (std::vector<std::uint32_t>{12, 13}));
}

TEST(GoldenReplyTest, GetServers) {
    const auto reply = read_golden<ws::get_servers::Response>(golden::kGetServers);
    EXPECT_EQ(reply.status, ws::GetServersStatus::PoolFoundOk);
    EXPECT_EQ(reply.ip, "203.0.113.7");
    EXPECT_EQ(reply.ipVersion, 4);  // the text "4"
    EXPECT_EQ(reply.pool.type, ws::PoolType::Os);
    // The size is asserted before the element is taken, since indexing an empty vector is
    // undefined.
    ASSERT_EQ(reply.serverList.size(), 1u);
    const auto& server = reply.serverList[0];
    EXPECT_EQ(server.id, 501u);
    EXPECT_EQ(server.tlsPort, 443);
    EXPECT_EQ(server.tcpPort, 8080);
    EXPECT_EQ(server.downloadUrl, "https://par-1.example.net/dl");
    EXPECT_EQ(server.latencyUrl, "https://par-1.example.net/lat");

    const auto& speed = reply.speedConfig;
    EXPECT_EQ(speed.download.threads, 8);
    EXPECT_EQ(speed.download.cacheDuration, 70000u);
    // 3000000000 is above the signed 32-bit maximum of 2147483647 but below the unsigned one of
    // 4294967295, so a signed 32-bit reading would show up here. The cacheDuration of 70000 above
    // does the same for 16 bits, whose maximum is 65535.
    EXPECT_EQ(speed.download.fileSize, 3000000000u);
    EXPECT_EQ(speed.download.fileType, "bin");
    EXPECT_EQ(speed.upload.threadsMax, 32);
    EXPECT_EQ(speed.upload.cacheDuration, 1500u);
    EXPECT_EQ(speed.upload.maxBlockSize, 4194304u);
    EXPECT_EQ(speed.upload.randomBufferSize, 8388608u);
    EXPECT_FALSE(speed.upload.fileSize);
    EXPECT_EQ(speed.latency.samples, 300);
    EXPECT_FLOAT_EQ(speed.latency.tasThreshold, 0.25f);
    EXPECT_EQ(speed.latency.protocol, ws::LatencyProtocol::TcpEc);
    EXPECT_EQ(speed.latency.minimalWindowOrDefault(), 100);
    EXPECT_EQ(speed.connectionTimeout, 5000);
    EXPECT_EQ(speed.ioTimeout, 10000);

    ASSERT_TRUE(reply.ispApi);
    EXPECT_EQ(reply.ispApi->apiAuthTime, 1700000000u);
    EXPECT_EQ(reply.ispApi->ipv4, "203.0.113.7");
    // The two calls are independent of each other: this reply carries a start call and no end
    // call.
    EXPECT_FALSE(reply.ispApi->apiEndCall);
    ASSERT_TRUE(reply.ispApi->apiStartCall);
    const auto& call = *reply.ispApi->apiStartCall;
    EXPECT_EQ(call.method, ws::UrlMethod::Post);
    // Maps compare by sorted key, so the order of the headers in the reply plays no part.
    EXPECT_EQ(call.headers,
              (std::map<std::string, std::string>{{"Accept", "*/*"}, {"X-Key", "k"}}));
    EXPECT_EQ(call.payload, R"({"a":1})");  // an object as its compact text
    EXPECT_EQ(call.timeout, 2000);
}

TEST(GoldenReplyTest, GetBrowseConfig) {
    const auto reply = read_golden<ws::get_browse_config::Response>(golden::kGetBrowseConfig);
    EXPECT_EQ(reply.status, ws::ConfigStatus::Ok);
    EXPECT_FALSE(reply.ispApi);
    const auto& config = reply.browseConfig;
    EXPECT_EQ(config.fcpTimeout, 5000u);
    EXPECT_EQ(config.pageTimeout, 10000u);
    EXPECT_EQ(config.globalTimeout, 60000u);
    EXPECT_EQ(config.waitBetweenTests, 500u);
    EXPECT_EQ(config.minTimeBetweenUrlsStarts, 1000u);
    // Checking the second entry by index also holds the order of the list: urls[1] has to be the
    // one with id 2.
    ASSERT_EQ(config.urls.size(), 2u);
    EXPECT_EQ(config.urls[1].id, 2u);
    EXPECT_EQ(config.urls[1].url, "https://b.example.org");
}

TEST(GoldenReplyTest, GetStreamConfig) {
    const auto reply = read_golden<ws::get_stream_config::Response>(golden::kGetStreamConfig);
    EXPECT_EQ(reply.status, ws::ConfigStatus::Ok);
    const auto& config = reply.streamConfig;
    EXPECT_EQ(config.loadingVideoTimeout, 10000u);
    EXPECT_FLOAT_EQ(config.skipNextVideoPr, 12.5f);
    // The resolutions keep the order of the reply. 2160, 720, 1080 is neither ascending nor
    // descending, so any sorting on the way would fail here.
    EXPECT_EQ(config.playResolutions, (std::vector<std::uint16_t>{2160, 720, 1080}));
    EXPECT_FALSE(config.minTimeBetweenUrlsStarts);
    // at() throws if the header is missing, which GoogleTest reports as a failure of this test.
    // operator[] is not available on a const map.
    EXPECT_EQ(config.addHeaders.at("Referer"), "https://v.example.org/");
    const auto& video = config.video;
    EXPECT_EQ(video.provider, ws::StreamProvider::Youtube);
    EXPECT_EQ(video.streamMode, ws::StreamMode::Browser);
    EXPECT_EQ(video.streamFetchMode, ws::StreamFetchMode::Legacy);
    EXPECT_EQ(video.duration, 120000u);
    ASSERT_TRUE(video.injections);
    ASSERT_EQ(video.injections->size(), 1u);
    EXPECT_EQ((*video.injections)[0].maxWaitMs, 5000u);
    ASSERT_TRUE(video.webStreamInjection);
    EXPECT_EQ(video.webStreamInjection->html, "<html></html>");
    EXPECT_EQ(video.webStreamInjection->engineStorageScript, "store()");
}

TEST(GoldenReplyTest, GetStreams) {
    const auto reply = read_golden<ws::get_streams::Response>(golden::kGetStreams);
    EXPECT_EQ(reply.duration, 212000u);
    EXPECT_EQ(reply.dashManifestUrl, "https://v.example.org/m.mpd");
    ASSERT_TRUE(reply.aStream360p);
    // A resolution is an optional around a variant. Once presence is asserted, get_if returns null
    // if the entry was read as a text instead of a stream, and the next assertion stops the test
    // before the pointer is used.
    const auto* stream = std::get_if<ws::Stream>(&*reply.aStream360p);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->height, 360u);
    EXPECT_FALSE(stream->codec);
    ASSERT_TRUE(reply.aStream720p);
    // std::get throws if the entry holds a stream, so this line checks the alternative together
    // with the text.
    EXPECT_EQ(std::get<std::string>(*reply.aStream720p), "https://v.example.org/720-direct");
    // The disjunction is false only if all three resolutions are absent, so one check covers them
    // all.
    EXPECT_FALSE(reply.aStream144p || reply.aStream1080p || reply.aStream4320p);
}

TEST(GoldenReplyTest, GetStreamsMpd) {
    const auto reply = read_golden<ws::get_streams_mpd::Response>(golden::kGetStreamsMpd);
    ASSERT_TRUE(reply.stream1080p);
    EXPECT_EQ(reply.stream1080p->fps, 60);
    EXPECT_EQ(reply.stream1080p->codec, "avc1.640028");
    EXPECT_EQ(reply.stream1080p->manifest, "https://v.example.org/m");
    EXPECT_FALSE(reply.stream144p || reply.stream720p || reply.stream4320p);
}

TEST(GoldenReplyTest, SaveResult) {
    const auto reply = read_golden<ws::save_result::Response>(golden::kSaveResult);
    EXPECT_TRUE(reply.saved());
    EXPECT_TRUE(reply.hasShare());
    EXPECT_EQ(reply.globalStatus, "Stored");
    EXPECT_FALSE(reply.message);
    // 123456789012 does not fit in 32 bits, so the id must be read at a greater width.
    EXPECT_EQ(reply.resultId, 123456789012u);
    EXPECT_EQ(reply.score, 87u);
    ASSERT_TRUE(reply.statsCountry);
    ASSERT_EQ(reply.statsCountry->size(), 1u);
    const auto& stats = reply.statsCountry->front();
    EXPECT_EQ(stats.ispColor, "#ff0000");
    EXPECT_EQ(stats.downloadAvg, 250000u);
    // EXPECT_FLOAT_EQ takes plain floats, so the optional is dereferenced and the golden has to
    // carry this average.
    EXPECT_FLOAT_EQ(*stats.streamPrAvg, 77.25f);
    ASSERT_TRUE(reply.statsAal1);
    EXPECT_TRUE(reply.statsAal1->empty());  // [] is present and empty
    ASSERT_TRUE(reply.recordCountry);
    EXPECT_DOUBLE_EQ(reply.recordCountry->value, 940000.5);
    EXPECT_FALSE(reply.recordAal1);
    EXPECT_FALSE(reply.pool);
    ASSERT_TRUE(reply.nominatim);
    EXPECT_EQ(reply.nominatim->locality, "Paris");
    EXPECT_FALSE(reply.nominatim->full);
    EXPECT_EQ(reply.metaData, R"({"campaign":"spring"})");
}

}  // namespace
