// The engine's last result turned into the save-result document: the UTC start
// date in any time zone, kbit/s rates, which members each part of the result
// fills, and the failure texts of codes that have no web-service word.
#include "engine/web_service/requests/save_result_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "message_text.h"
#include "scoped_time_zone.h"

namespace {

namespace ws = web_service;
namespace save_result = web_service::save_result;
namespace pimpl = zelto::pimpl;
using nlohmann::json;

// Only the average that includes slow start is filled, because that is the one the merged server
// records report. Rates are in bit/s and come out as whole kbit/s, so 4999 ends up as 4 in the
// merge test.
pimpl::TestServerBitrateStats bitrate_stats(std::uint32_t serverId, std::uint64_t bytes,
                                            double average, double peak) {
    pimpl::TestServerBitrateStats stats;
    stats.server.serverId = serverId;
    stats.bytesTransferred = bytes;
    stats.averageIncludingSlowStart = average;
    stats.peak = peak;
    return stats;
}

pimpl::TestServerLatencyStats latency_stats(std::uint32_t serverId, double average) {
    pimpl::TestServerLatencyStats stats;
    stats.server.serverId = serverId;
    stats.average = average;
    stats.minimum = average - 1;
    stats.jitter = 0.9;
    return stats;
}

// A finished speed test against a Wi-Fi network, with download, upload and
// latency parts; records are editable as a host's copy would be.
pimpl::TestResult speed_result() {
    pimpl::TestResult result;
    result.globalStatus = zelto::TestStatusOk;
    result.globalBytesTransferred = 123;
    result.interruptEvent = zelto::ZeltoEventNone;
    // The last second of the first UTC day. Converted as local time in a zone ahead of UTC, it
    // would fall on the next date.
    result.dateStart = 86399;
    result.scenarioMetadata = "scenario";
    result.scenarioRunId = "run-1";
    result.app.appPlatform = "desktop";
    result.app.appVersion = "2.1.0";
    result.app.engineVersion = "5.0.1";
    result.device.systemBrand = "Acme";
    result.device.systemModel = "X1";
    result.device.uuid = "u-1";
    result.device.os = "Debian";
    result.config.type.value = zelto::TestType::Speed;
    result.config.metadata.value = "meta";

    pimpl::TestSpeed speed;
    speed.status = zelto::TestStatusOk;
    speed.pool.poolId = 42;
    speed.sourcePortRangeMin = 1024;
    speed.sourcePortRangeMax = 2048;
    pimpl::TestSpeedDownload download;
    download.threads = 8;
    download.duration = 5000;
    download.slowStartDuration = 1000;
    // The two averages feed different members: this one becomes downloadSpeedAvg (123456), and the
    // one including slow start becomes downloadSpeedAvgSS (100000). Distinct values make a swap
    // visible.
    download.averageExcludingSlowStart = 123456789;
    download.averageIncludingSlowStart = 100000999;
    download.peak = 200000000.5;
    download.tcpPacketLoss = 0.25;
    download.bytesTransferred = 77;
    download.serverIdentifiers = {"dl-1"};
    // The servers are listed out of id order, and server 7 appears again in the latency phase, so
    // merging has both sorting and joining to do.
    download.serversStats = {bitrate_stats(8, 10, 2000, 3000), bitrate_stats(7, 20, 4999, 6000)};
    speed.download = download;
    // Packet loss and per-server figures are left unset for upload. Tests rely on this:
    // uploadPacketLoss must be absent and the upload columns of the merged servers must be zero.
    pimpl::TestSpeedUpload upload;
    upload.threads = 4;
    upload.slowStartDuration = 1500;
    upload.averageExcludingSlowStart = 999;
    upload.peak = 1000;
    speed.upload = upload;
    pimpl::TestSpeedLatency latency;
    latency.average = 12.5;
    latency.minimum = 10;
    // Only the number of samples reaches the document, as latencySamples, so their contents can
    // stay at their defaults.
    latency.samples.resize(3);
    latency.serversStats = {latency_stats(9, 15.9), latency_stats(7, 11.2)};
    speed.latency = latency;
    result.speed = speed;

    result.networkStart.controllerName = "Intel";
    result.networkBest.type = zelto::NetworkInterfaceType::Wifi;
    result.networkBest.name = "home";
    // Both address records are filled below, and this value decides which one becomes the
    // document's ip: 4 takes the IPv4 address, 6 the IPv6 one.
    result.networkBest.ipDefaultStack = 4;
    result.networkBest.ipV4.emplace().address = "192.0.2.1";
    result.networkBest.ipV6.emplace().address = "2001:db8::1";
    result.networkBest.wifi.emplace();
    result.networkBest.wifi->bssid = "aa:bb";
    result.networkBest.wifi->frequency = 5180;
    auto& location = result.locationStart.emplace();
    location.type = zelto::LocationType::Gps;
    location.latitude = 48.5;
    location.longitude = 2.25;
    location.accuracy = 12.9;
    location.fake = true;
    pimpl::set_editable(result, true);
    return result;
}

// Converts with fixed credentials and returns the JSON by value. A failed conversion is reported
// with EXPECT because ASSERT cannot be used in a function that returns a value; the caller then
// gets a null document. The error text is only evaluated when the check fails, so error() is not
// called on a good result.
json document_of(const pimpl::TestResult& result) {
    const auto request = save_result::request_from_result(result, {"alice", "s3cret"});
    EXPECT_TRUE(request.has_value()) << request.error();
    json body;
    if (request) {
        to_json(body, *request);
    }
    return body;
}

// POSIX zone texts count westwards, so JST-9 is nine hours ahead of UTC and EST5EDT is five
// behind, or four in summer. Local conversion would show up at once: 1719792000 would read
// 2024-06-30 20:00:00 in the second zone. The dates also cover the epoch and the leap day of a
// century year.
TEST(SaveResultConversionTest, StartDateIsUtcTextInAnyTimeZone) {
    const struct {
        std::uint64_t dateStart;
        const char* text;
    } dates[] = {
        {0, "1970-01-01 00:00:00"},
        {86399, "1970-01-01 23:59:59"},
        {951782400, "2000-02-29 00:00:00"},
        {1719792000, "2024-07-01 00:00:00"},  // summer time where there is one
    };
    for (const char* zone : {"JST-9", "EST5EDT,M3.2.0,M11.1.0", "UTC0"}) {
        // The object needs a name so that it lives through the inner loop; an unnamed temporary
        // would be gone before the first conversion.
        const request_test::ScopedTimeZone time_zone(zone);
        for (const auto& date : dates) {
            SCOPED_TRACE(std::string(zone) + " " + date.text);
            auto result = speed_result();
            result.dateStart = date.dateStart;
            EXPECT_EQ(document_of(result)["startDateTimeUTC"], date.text);
        }
    }
}

TEST(SaveResultConversionTest, RatesTravelAsWholeKilobitsPerSecond) {
    const auto body =
        request_test::body_text(save_result::request_from_result(speed_result(), {}).value());
    // The trailing comma in the searched text matters: it proves the number ends there, where
    // 123456.789 would not match.
    EXPECT_NE(body.find(R"("downloadSpeedAvg":123456,)"), std::string::npos);

    // Fractions are cut, not rounded: 9999.9 bit/s is 9.9999 kbit/s and gives 9. Negative and NaN
    // rates give 0. 1e13 bit/s is 1e10 kbit/s, more than 32 bits hold, and is capped at the
    // maximum. Casting such values straight to an unsigned integer would be undefined behaviour,
    // so the conversion has to handle them before the cast.
    const struct {
        double bits_per_second;
        std::uint32_t kbits;
    } rates[] = {
        {123456789, 123456},
        {999, 0},
        {9999.9, 9},
        {0.5, 0},
        {-5000, 0},
        {std::nan(""), 0},
        {1e13, std::numeric_limits<std::uint32_t>::max()},
    };
    for (const auto& rate : rates) {
        SCOPED_TRACE(rate.bits_per_second);
        EXPECT_EQ(save_result::kbit_per_second(rate.bits_per_second), rate.kbits);
    }
}

TEST(SaveResultConversionTest, SpeedPartTakesEachPhaseItHas) {
    auto document = document_of(speed_result());
    const auto& speed = document["speedResult"];
    EXPECT_EQ(speed["poolId"], 42);
    EXPECT_EQ(speed["status"], "OK");
    EXPECT_EQ(speed["downloadSpeedMax"], 200000);
    EXPECT_EQ(speed["downloadSpeedAvgSS"], 100000);
    // The cache duration is the slow-start time of 1000, not the phase's duration of 5000.
    EXPECT_EQ(speed["downloadCacheDuration"], 1000);
    EXPECT_EQ(speed["downloadConnections"], 8);
    EXPECT_EQ(speed["downloadPacketLoss"], 0.25);
    EXPECT_EQ(speed["downloadServerIdentifiers"], json({"dl-1"}));
    // The two upload rates sit on either side of one kilobit: 999 bit/s is cut to 0 while 1000
    // gives 1.
    EXPECT_EQ(speed["uploadSpeedAvg"], 0);
    EXPECT_EQ(speed["uploadSpeedMax"], 1);
    EXPECT_EQ(speed["uploadCacheDuration"], 1500);
    EXPECT_FALSE(speed.contains("uploadPacketLoss"));
    EXPECT_EQ(speed["latencyAvg"], 12.5);
    EXPECT_EQ(speed["latencySamples"], 3);
    EXPECT_EQ(speed["poolAutoSelect"], true);
    EXPECT_EQ(speed["protocol"], "http");
    EXPECT_EQ(speed["sourcePortRangeMax"], 2048);
    EXPECT_FALSE(speed.contains("fileSize") || speed.contains("fileType") ||
                 speed.contains("fileUrl"));

    // Without an upload phase its members stay zero or absent.
    auto result = speed_result();
    result.speed->upload.reset();
    // This assignment ends the life of the value that speed refers to, so the checks below index
    // the document again instead of using that reference.
    document = document_of(result);
    // The upload cache duration is a plain member and is written as zero without its phase, while
    // the upload average including slow start is optional and disappears.
    EXPECT_EQ(document["speedResult"]["uploadCacheDuration"], 0);
    EXPECT_FALSE(document["speedResult"].contains("uploadSpeedAvgSS"));
}

// Both phases get a file in every case, with different sizes, so the result depends on the test
// type alone: a download file test must report 111, an upload file test 222, and a plain speed
// test no file at all even though both are configured.
TEST(SaveResultConversionTest, FileTestsSendTheFileOfTheirPhase) {
    const struct {
        zelto::TestType type;
        std::optional<std::uint64_t> size;
    } cases[] = {
        {zelto::TestType::SpeedDownloadFile, 111},
        {zelto::TestType::SpeedUploadFile, 222},
        {zelto::TestType::Speed, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto result = speed_result();
        result.config.type.value = c.type;
        result.config.speed.download.fileSize.value = 111;
        result.config.speed.download.fileType.value = "down";
        result.config.speed.upload.fileSize.value = 222;
        result.config.speed.upload.fileType.value = "up";
        const auto part = save_result::speed_from_test(result.speed, result.config).value();
        EXPECT_EQ(part.fileSize, c.size);
        EXPECT_EQ(part.fileType.has_value(), c.size.has_value());
    }
}

// The result holds one record per server id, in ascending order, whichever phase saw the server
// first. Server 7 joins its download entry (4999 and 6000 bit/s become 4 and 6) with its latency
// entry (11.2 and 10.2 become 11 and 10). Phases that did not see a server leave zeros.
TEST(SaveResultConversionTest, ServersAreMergedAcrossPhases) {
    const auto usage = save_result::server_usage_from_test(*speed_result().speed);
    // The size is asserted because the checks below index three records.
    ASSERT_EQ(usage.size(), 3u);
    // id, download bytes, avg, max, upload bytes, avg, max, latency avg, min, jitter
    EXPECT_EQ(usage[0], (ws::ServerUsageRecord{7, 20, 4, 6, 0, 0, 0, 11, 10, 0}));
    EXPECT_EQ(usage[1], (ws::ServerUsageRecord{8, 10, 2, 3, 0, 0, 0, 0, 0, 0}));
    // Seen only by the latency phase: nothing of download or upload.
    EXPECT_EQ(usage[2], (ws::ServerUsageRecord{9, 0, 0, 0, 0, 0, 0, 15, 14, 0}));
}

TEST(SaveResultConversionTest, TopLevelMembersComeFromDeviceNetworkAndLocation) {
    auto document = document_of(speed_result());
    EXPECT_EQ(document["type"], "speed");
    EXPECT_EQ(document["userIdentity"], "alice");
    EXPECT_EQ(document["userCredential"], "s3cret");
    EXPECT_EQ(document["appPlatform"], "desktop");
    EXPECT_EQ(document["hwBrand"], "Acme");
    EXPECT_EQ(document["osFlavor"], "");  // filled texts are written even when empty
    EXPECT_EQ(document["ip"], "192.0.2.1");
    EXPECT_EQ(document["networkType"], "wifi");
    EXPECT_EQ(document["networkController"], "Intel");
    EXPECT_EQ(document["wifiFrequency"], 5180);
    EXPECT_EQ(document["locationType"], "gps");
    // The top-level accuracy is cut to a whole number, while the nested location record checked
    // below keeps 12.9.
    EXPECT_EQ(document["locationAccuracy"], 12);
    EXPECT_EQ(document["locationFake"], true);
    // The status code is taken from the result's interrupt event, not from its global status.
    EXPECT_EQ(document["statusCode"], static_cast<int>(zelto::ZeltoEventNone));
    EXPECT_EQ(document["testMetadata"], "meta");
    EXPECT_EQ(document["locationStart"]["accuracy"], 12.9);
    // The end network is written even though the fixture never fills it, unlike the optional end
    // location.
    EXPECT_TRUE(document.contains("networkEnd"));
    EXPECT_FALSE(document.contains("locationEnd") || document.contains("ispApi") ||
                 document.contains("networkMode") || document.contains("mobileAPN"));

    auto result = speed_result();
    result.networkBest.ipDefaultStack = 6;
    EXPECT_EQ(document_of(result)["ip"], "2001:db8::1");
    result.networkBest.ipV6.reset();  // no IPv6 record: no address at all
    result.networkBest.wifi.reset();
    result.networkBest.type = zelto::NetworkInterfaceType::None;
    result.locationStart.reset();
    // Platform words are matched by case, and an unknown one is left out without failing the
    // conversion. An empty platform is treated differently: further down it becomes "desktop".
    result.app.appPlatform = "Desktop";
    document = document_of(result);
    for (const char* key :
         {"ip", "wifiFrequency", "wifiBssid", "networkType", "locationType", "locationAccuracy",
          "locationLat", "locationLng", "locationFake", "locationStart", "appPlatform"}) {
        EXPECT_FALSE(document.contains(key)) << key;
    }

    result.app.appPlatform = "";
    // Other has a word of its own and is written, whereas None above removed the member.
    result.networkBest.type = zelto::NetworkInterfaceType::Other;
    document = document_of(result);
    EXPECT_EQ(document["appPlatform"], "desktop");
    EXPECT_EQ(document["networkType"], "other");
}

TEST(SaveResultConversionTest, PartsThatDidNotRunAreZeroWithStatusOk) {
    const auto document = document_of(speed_result());
    // The whole object is compared, so an extra member would fail too. A part that did not run
    // reports OK, so its status alone does not tell it from one that succeeded.
    EXPECT_EQ(document["browseResult"],
              json::parse(R"({"browsedURLs":[],"bytesTransferred":0,"performanceRateAvg":0.0,)"
                          R"("status":"OK","timeElapsed":0})"));
    EXPECT_EQ(document["streamResult"]["watchedVideos"], json::array());
    EXPECT_EQ(document["streamResult"]["status"], "OK");

    auto browse_only = speed_result();
    browse_only.speed.reset();
    browse_only.config.type.value = zelto::TestType::Browse;
    // The part is copied, since the document it comes from is a temporary that ends with this
    // statement.
    const auto speed = document_of(browse_only)["speedResult"];
    EXPECT_EQ(speed["status"], "OK");
    EXPECT_EQ(speed["serverUsage"], json::array());
    EXPECT_FALSE(speed.contains("protocol") || speed.contains("downloadCacheDuration"));
}

TEST(SaveResultConversionTest, BrowseAndStreamSamplesKeepTheirOrder) {
    auto result = speed_result();
    pimpl::TestBrowse browse;
    // The part's status and those of its samples are separate: here the test timed out although
    // its first page loaded.
    browse.status = zelto::TestStatusFcpTimeout;
    browse.samples.resize(2);
    browse.samples[0].status = zelto::TestStatusOk;
    browse.samples[0].url = "https://a.example/";
    browse.samples[0].urlId = 1;
    browse.samples[0].loadingTime = 900;
    browse.samples[1].status = zelto::TestStatusFcpTimeout;
    browse.samples[1].urlId = 2;
    result.browse = browse;
    pimpl::TestStream stream;
    stream.status = zelto::TestStatusOk;
    stream.provider = zelto::StreamProviderType::Youtube;
    stream.code = "abc";
    stream.videoId = 5;
    stream.player = "shaka";
    // The playing time repeats the resolution, so each video can be recognised by either value and
    // a reordering would show.
    for (std::uint16_t resolution : {360, 720, 1080}) {
        auto& sample = stream.samples.emplace_back();
        sample.status = zelto::TestStatusOk;
        sample.resolution = resolution;
        sample.fps = 30;
        sample.playingTime = resolution;
    }
    // The stream is copied into the result here, so its samples have to be complete by now.
    result.stream = stream;

    const auto document = document_of(result);
    EXPECT_EQ(document["browseResult"]["status"], "FCPTimeout");
    const auto& pages = document["browseResult"]["browsedURLs"];
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]["url"], "https://a.example/");
    EXPECT_EQ(pages[0]["timeElapsed"], 900);
    EXPECT_EQ(pages[1]["status"], "FCPTimeout");
    const auto& videos = document["streamResult"]["watchedVideos"];
    ASSERT_EQ(videos.size(), 3u);
    // The video id, code and provider are set once on the stream and repeated in every watched
    // video, while fps comes from the sample.
    for (std::size_t i = 0; i < videos.size(); ++i) {
        EXPECT_EQ(videos[i]["videoId"], 5);
        EXPECT_EQ(videos[i]["code"], "abc");
        EXPECT_EQ(videos[i]["provider"], "youtube");
        EXPECT_EQ(videos[i]["fps"], 30);
    }
    EXPECT_EQ(videos[2]["resolution"], 1080);
    EXPECT_EQ(videos[2]["timeElapsed"], 1080);
    EXPECT_EQ(document["streamResult"]["player"], "shaka");
    EXPECT_EQ(document["streamResult"]["streamMode"], "player");
    EXPECT_FALSE(document["streamResult"].contains("jsLog"));
}

// Each case spoils a good result and expects the exact text: the part, then the field, then the
// numeric code. The last two cases fix the order of the checks, since only the first failure is
// reported: the global status comes before the stream, and the stream before the browse part.
TEST(SaveResultConversionTest, CodesWithoutAWordFailWithTheFirstFailure) {
    const struct {
        const char* name;
        void (*change)(pimpl::TestResult&);
        const char* failure;
    } cases[] = {
        {"global status none", [](pimpl::TestResult& r) { r.globalStatus = zelto::TestStatusNone; },
         "invalid global status 1000"},
        {"speed status 1009",
         [](pimpl::TestResult& r) { r.speed->status = static_cast<zelto::TestStatusType>(1009); },
         "invalid speed test invalid test status 1009"},
        {"speed protocol none",
         [](pimpl::TestResult& r) { r.config.speed.protocol.value = zelto::ProtocolType::None; },
         "invalid speed test invalid protocol 4000"},
        {"stream provider 4503",
         [](pimpl::TestResult& r) {
             // A new stream starts with status 1000, which is itself refused, so it is set to OK
             // first to let the provider be the failure.
             r.stream.emplace().status = zelto::TestStatusOk;
             r.stream->provider = static_cast<zelto::StreamProviderType>(4503);
         },
         "invalid stream test invalid provider 4503"},
        {"stream sample status none",
         [](pimpl::TestResult& r) {
             r.stream.emplace().status = zelto::TestStatusOk;
             r.stream->samples.emplace_back().status = zelto::TestStatusNone;
         },
         "invalid stream test invalid sample status 1000"},
        {"browse status none", [](pimpl::TestResult& r) { r.browse = pimpl::TestBrowse{}; },
         "invalid browse test invalid test status 1000"},
        {"browse sample status 1009",
         [](pimpl::TestResult& r) {
             // As with the stream, the part needs a good status before its sample's status can be
             // the one reported.
             r.browse.emplace().status = zelto::TestStatusOk;
             r.browse->samples.emplace_back().status = static_cast<zelto::TestStatusType>(1009);
         },
         "invalid browse test invalid sample status 1009"},
        {"global status and stream both bad",
         [](pimpl::TestResult& r) {
             r.globalStatus = zelto::TestStatusNone;
             r.stream = pimpl::TestStream{};
         },
         "invalid global status 1000"},
        {"browse and stream both bad",
         [](pimpl::TestResult& r) {
             r.browse = pimpl::TestBrowse{};
             r.stream = pimpl::TestStream{};
         },
         "invalid stream test invalid test status 1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = speed_result();
        c.change(result);
        const auto request = save_result::request_from_result(result, {});
        // This must stop the test on an unexpected success, because error() may not be called on a
        // result that holds a value.
        ASSERT_FALSE(request.has_value());
        EXPECT_EQ(request.error(), c.failure);
    }
}

// The converted document is what the queue stores; the exported records it
// carries come back equal although the result's copies were editable.
TEST(SaveResultConversionTest, ConvertedDocumentSurvivesTheQueue) {
    auto result = speed_result();
    result.ispApi.emplace().apiSpec = "1.0";
    result.locationEnd.emplace().latitude = 1.5;
    // speed_result() made its own call before these two records existed, so it is repeated to
    // cover them.
    pimpl::set_editable(result, true);
    const auto request = save_result::request_from_result(result, {"alice", "s3cret"}).value();
    // Conversion clears the editable mark on the records it copies, even though the source result
    // still has it set.
    EXPECT_FALSE(request.networkBest->editable || request.locationStart->editable);
    const auto back = save_result::parse(save_result::serialize(request).value());
    ASSERT_TRUE(back.has_value()) << back.error();
    EXPECT_EQ(*back, request);
}

}  // namespace
