// The built-in replies carry every member the engine's reply records require,
// so an engine test that scripts nothing never fails on a missing key.
#include "support/peers/web_service/default_replies.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

namespace ws = zelto_test::peers::web_service;
using nlohmann::json;

// Fixed values, so that tests can compare against literals. The origin stays on IPv4 even when
// `ipv6` is set, as the flag steers address members and not URLs. media is left empty, so stream
// URLs fall back to this origin on port 4433.
ws::ReplyContext context(bool ipv6) {
    ws::ReplyContext c;
    c.ipv6 = ipv6;
    c.now = "2024-05-06 07:08:09";
    c.origin = "https://127.0.0.1:4433";
    c.servers = ws::placeholder_servers(4433);
    c.token = "issued-token";
    c.result_id = 17;
    return c;
}

// One row of the table below. `pointers` holds what is particular to the service; members of
// pools, servers and streams are added in the loop from the shared lists, so a row may leave it
// empty.
struct RequiredMembers {
    const char* service;
    json request;
    std::vector<const char*> pointers;  // JSON pointers that must resolve
};

// Relative to a pool object: prefixed hangs the list under "/Pool" for getServers and under
// "/PoolList/0" for getPoolList.
const std::vector<const char*> kPool = {"/Id",
                                        "/Name",
                                        "/Hoster",
                                        "/Operator",
                                        "/IPv6",
                                        "/LocationCountryIso3166",
                                        "/LocationCity",
                                        "/LocationAAL1",
                                        "/LocationAAL2",
                                        "/LocationAAL3",
                                        "/LocationLat",
                                        "/LocationLng",
                                        "/GlobalBandwidth",
                                        "/Type",
                                        "/SponsorURL",
                                        "/LogoURI"};

// Used in two ways: prefixed with "/ServerList/0" for a whole reply, and as it stands on the
// entries of measurement_servers. That holds the placeholder and the measurement entries to the
// same members.
const std::vector<const char*> kServer = {"/Id",
                                          "/Name",
                                          "/Hostname",
                                          "/IP",
                                          "/IPVersion",
                                          "/TLSPort",
                                          "/DownloadURL",
                                          "/UploadURL",
                                          "/FlashDownloadURL1",
                                          "/FlashDownloadURL2",
                                          "/FlashUploadURL1",
                                          "/FlashUploadURL2",
                                          "/TCPPort",
                                          "/TCPProtocol",
                                          "/LatencyURL",
                                          "/UpLink",
                                          "/DownLink"};

const std::vector<const char*> kStream = {"/CodecId", "/CodecName", "/Fps",
                                          "/Width",   "/Height",    "/URL"};

// "/Pool" and "/Id" join to "/Pool/Id", so the prefix must not end in a slash. The result owns its
// strings, since the joined text exists nowhere else.
std::vector<std::string> prefixed(const char* prefix, const std::vector<const char*>& keys) {
    std::vector<std::string> out;
    for (const char* key : keys) {
        out.push_back(std::string(prefix) + key);
    }
    return out;
}

TEST(DefaultReplies, CarryEveryRequiredMember) {
    // One row per service. The last three have no pointers of their own: their members come from
    // kPool and kStream in the loop.
    const std::vector<RequiredMembers> cases = {
        {"authentication",
         json::object(),
         {"/DateTime", "/Token", "/RemainingTime", "/SafetyInterval", "/RetryInterval"}},
        {"hello",
         json::object(),
         {"/Application",
          "/User/ID",
          "/User/Name",
          "/User/Email",
          "/User/StayInformed",
          "/User/Timezone",
          "/User/AvatarURL",
          "/User/Stats/Tests",
          "/User/Stats/TestsOnDeviceStream",
          "/ISP/IP",
          "/ISP/IPVersion",
          "/GeoIP/Latitude",
          "/GeoIP/Longitude",
          "/GeoIP/RegionCode",
          "/GeoIP/CountryCode",
          "/Terminal/Manufacturer",
          "/Terminal/Name",
          "/Terminal/Code",
          "/Terminal/Hashtag",
          "/DateTime"}},
        {"netInfo", json::object(), {"/DateTime", "/ISP/IP", "/ISP/IPVersion", "/GeoIp/Latitude"}},
        {"getServers",
         json::object(),
         {"/Status",
          "/DateTime",
          "/IP",
          "/IPVersion",
          "/ServerList/0/Id",
          "/SpeedConfig/Download/Threads",
          "/SpeedConfig/Download/MaxReceiveBuffer",
          "/SpeedConfig/Download/Duration",
          "/SpeedConfig/Upload/Threads",
          "/SpeedConfig/Upload/ThreadsMax",
          "/SpeedConfig/Upload/MaxSendBuffer",
          "/SpeedConfig/Upload/Duration",
          "/SpeedConfig/Upload/CacheDuration",
          "/SpeedConfig/Upload/MaxBlockSize",
          "/SpeedConfig/Upload/RandomBufferSize",
          "/SpeedConfig/Latency/Samples",
          "/SpeedConfig/Latency/Interval",
          "/SpeedConfig/Latency/Timeout",
          "/SpeedConfig/Latency/TASThreshold",
          "/SpeedConfig/Latency/Protocol",
          "/SpeedConfig/ConnectionTimeout",
          "/SpeedConfig/IOTimeout"}},
        {"getBrowseConfig",
         json::object(),
         {"/Status", "/DateTime", "/IP", "/IPVersion", "/BrowseConfig/FCPTimeout",
          "/BrowseConfig/PageTimeout", "/BrowseConfig/GlobalTimeout",
          "/BrowseConfig/WaitBetweenTests", "/BrowseConfig/URLs/0/Id", "/BrowseConfig/URLs/0/Url"}},
        {"getStreamConfig",
         json::object(),
         {"/Status", "/DateTime", "/IP", "/IPVersion", "/StreamConfig/LoadingVideoTimeout",
          "/StreamConfig/BufferingVideoTimeout", "/StreamConfig/SkipNextVideoPR",
          "/StreamConfig/MaxPlayingDuration", "/StreamConfig/WaitBetweenQualities",
          "/StreamConfig/PlayResolutions", "/StreamConfig/Video/Id", "/StreamConfig/Video/Provider",
          "/StreamConfig/Video/Code", "/StreamConfig/Video/URL", "/StreamConfig/Video/StreamMode",
          "/StreamConfig/Video/StreamFetchMode", "/StreamConfig/AddHeaders"}},
        {"saveResult", json::object(), {"/Status", "/GlobalStatus", "/ResultId"}},
        {"getPoolList", {{"idsOnly", false}}, {}},
        {"getStreams", json::object(), {}},
        {"getStreamsMpd", json::object(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        const json reply = ws::default_reply(c.service, c.request, context(false));
        // ASSERT ends the whole test at the first reply that is not an object, so the services
        // after it go unchecked.
        ASSERT_TRUE(reply.is_object());
        std::vector<std::string> pointers(c.pointers.begin(), c.pointers.end());
        const auto add = [&](const std::vector<std::string>& more) {
            pointers.insert(pointers.end(), more.begin(), more.end());
        };
        // The name is wrapped in std::string because == on two char pointers would compare
        // addresses, not text.
        if (std::string(c.service) == "getServers") {
            add(prefixed("/Pool", kPool));
            add(prefixed("/ServerList/0", kServer));
        } else if (std::string(c.service) == "getPoolList") {
            add(prefixed("/PoolList/0", kPool));
        } else if (std::string(c.service) == "getStreams") {
            add(prefixed("/AStream360p", kStream));
        } else if (std::string(c.service) == "getStreamsMpd") {
            add(prefixed("/Stream360p", kStream));
        }
        for (const auto& pointer : pointers) {
            // Checks that the path exists and not what it holds, so a null value would pass. Index
            // steps such as "/ServerList/0" also demand a non-empty array.
            EXPECT_TRUE(reply.contains(json::json_pointer(pointer))) << pointer;
        }
    }
    // The table is written by hand; this loop follows known_services, so a name added there
    // without a branch in default_reply fails here with a null reply.
    for (const auto service : ws::known_services()) {
        EXPECT_TRUE(ws::default_reply(service, json::object(), context(false)).is_object())
            << service;
    }
    // null sets an unknown service apart from one that answers with {}.
    EXPECT_TRUE(ws::default_reply("noSuchService", json::object(), context(false)).is_null());
}

// Runs both families through the five replies that carry the caller's address. The flag must move
// address and version together, so both are checked in the same round.
TEST(DefaultReplies, AddressFollowsTheFamilyTheRequestCameOver) {
    for (const bool ipv6 : {false, true}) {
        SCOPED_TRACE(ipv6 ? "IPv6" : "IPv4");
        const std::string address = ipv6 ? "::1" : "127.0.0.1";
        const int version = ipv6 ? 6 : 4;
        for (const char* service :
             {"hello", "netInfo", "getServers", "getBrowseConfig", "getStreamConfig"}) {
            const json reply = ws::default_reply(service, json::object(), context(ipv6));
            // Both arms are const lvalues, so this binds a reference into `reply` without a copy.
            // contains comes first because operator[] on a const object requires the key to exist.
            const json& holder =
                reply.contains("ISP") ? reply["ISP"] : reply;  // hello and netInfo nest it
            EXPECT_EQ(holder["IP"], address) << service;
            EXPECT_EQ(holder["IPVersion"], version) << service;
        }
    }
}

TEST(DefaultReplies, FollowTheRequestAndTheContext) {
    const auto c = context(false);
    // Compares the whole reply, so a "PoolList" sent next to the ids would fail too.
    EXPECT_EQ(ws::default_reply("getPoolList", {{"idsOnly", true}}, c),
              (json{{"PoolListIds", {1}}}));
    EXPECT_FALSE(ws::default_reply("getPoolList", json::object(), c).contains("PoolListIds"));

    // The id is echoed, not looked up: no pool 42 was prepared. Without a "testMode" the list is
    // the context's `servers`, unchanged.
    const json servers = ws::default_reply("getServers", {{"poolId", 42}}, c);
    EXPECT_EQ(servers["Pool"]["Id"], 42);
    EXPECT_EQ(servers["ServerList"], c.servers);
    // No "poolId" reads as 0, which get_servers turns into pool 1.
    EXPECT_EQ(ws::default_reply("getServers", json::object(), c)["Pool"]["Id"], 1);

    EXPECT_EQ(ws::default_reply("authentication", json::object(), c)["Token"], "issued-token");
    EXPECT_EQ(ws::default_reply("saveResult", json::object(), c)["ResultId"], 17);
    EXPECT_EQ(ws::default_reply("netInfo", json::object(), c)["DateTime"], c.now);
}

TEST(DefaultReplies, BrowseConfigWritesTheSettingsItIsGiven) {
    ws::ReplyContext c = context(false);
    const json untouched = ws::default_reply("getBrowseConfig", json::object(), c)["BrowseConfig"];
    // The outer braces make the array, the inner ones its single page object.
    EXPECT_EQ(untouched["URLs"], (json{{{"Id", 1}, {"Url", "https://127.0.0.1:4433/"}}}));
    EXPECT_FALSE(untouched.contains("MinTimeBetweenUrlsStarts"));

    // Values differ from the defaults so that a setting the reply ignored would show. The 0 must
    // arrive as 0 instead of falling back, and ids 7 then 3 show that pages are neither sorted nor
    // renumbered.
    c.browse = {.fcp_timeout = 1500,
                .page_timeout = 2500,
                .global_timeout = 0,
                .wait_between = 300,
                .min_time_between_starts = 4000,
                .pages = std::vector<ws::BrowsePage>{{7, "http://127.0.0.1:1/a"},
                                                     {3, "https://127.0.0.1:2/b"}}};
    const json written = ws::default_reply("getBrowseConfig", json::object(), c)["BrowseConfig"];
    // Equality over the whole block also catches a key too many. The order of object keys does not
    // matter to it, the order of the URLs does.
    EXPECT_EQ(written, (json{{"FCPTimeout", 1500},
                             {"PageTimeout", 2500},
                             {"GlobalTimeout", 0},
                             {"WaitBetweenTests", 300},
                             {"MinTimeBetweenUrlsStarts", 4000},
                             {"URLs",
                              {{{"Id", 7}, {"Url", "http://127.0.0.1:1/a"}},
                               {{"Id", 3}, {"Url", "https://127.0.0.1:2/b"}}}}}));

    // Set but empty differs from unset: the reply has [] and not the start page.
    c.browse.pages = std::vector<ws::BrowsePage>{};
    EXPECT_EQ(ws::default_reply("getBrowseConfig", json::object(), c)["BrowseConfig"]["URLs"],
              json::array());
}

// Each road of the streaming test gets the video the engine chooses it from,
// its pages and streams on the media origin.
TEST(DefaultReplies, StreamConfigSendsEachRoadTheVideoThatLeadsThere) {
    struct Road {
        ws::StreamPath path;
        const char* provider;
        const char* mode;
        const char* fetch_mode;
        const char* url;
        const char* extra;  // the member only this road carries; null: none
    };
    // The ports tell the origins apart: the first two roads must land on the TLS port 9443, the
    // two that open a page in the browser on the plain port 9080.
    const Road roads[] = {
        {ws::StreamPath::direct_url, "url", "player", "none", "https://127.0.0.1:9443/clip_360.mp4",
         nullptr},
        {ws::StreamPath::page_fetch, "none", "player", "none", "https://127.0.0.1:9443/video.html",
         nullptr},
        {ws::StreamPath::page_injection, "none", "player", "browser",
         "http://127.0.0.1:9080/injection.html", "Injections"},
        {ws::StreamPath::web_player, "none", "browser", "none", "http://127.0.0.1:9080/player.html",
         "WebStreamInjection"},
    };
    ws::ReplyContext c = context(false);
    c.media = {"http://127.0.0.1:9080", "https://127.0.0.1:9443"};
    for (const Road& road : roads) {
        SCOPED_TRACE(road.url);
        // Just the path changes between rounds, so `c` leaves the loop on web_player, the last
        // row; the player checks further down depend on that.
        c.stream.path = road.path;
        const json video =
            ws::default_reply("getStreamConfig", json::object(), c)["StreamConfig"]["Video"];
        EXPECT_EQ(video["Provider"], road.provider);
        EXPECT_EQ(video["StreamMode"], road.mode);
        EXPECT_EQ(video["StreamFetchMode"], road.fetch_mode);
        EXPECT_EQ(video["URL"], road.url);
        // Covers both directions: the road's own block must be there and the other road's must
        // not. The null check comes first because comparing a null char pointer with a string_view
        // is undefined.
        for (const std::string_view extra : {"Injections", "WebStreamInjection"}) {
            EXPECT_EQ(video.contains(extra), road.extra != nullptr && road.extra == extra) << extra;
        }
    }
    // The lambda works on a copy, so `c` keeps the web_player path for the checks after this one.
    const json injections = ws::default_reply("getStreamConfig", json::object(), [&] {
        ws::ReplyContext injection = c;
        injection.stream.path = ws::StreamPath::page_injection;
        return injection;
    }())["StreamConfig"]["Video"]["Injections"];
    // ASSERT and not EXPECT, because injections[1] is read below and indexing a const array past
    // its end is undefined.
    ASSERT_EQ(injections.size(), 2u);
    for (const json& command : injections) {
        for (const char* key : {"ScriptLoad", "ScriptWait", "WaitLoopMs", "MaxWaitMs"}) {
            EXPECT_TRUE(command.contains(key)) << key;
        }
    }
    // The second command reads the first one's answer.
    EXPECT_NE(injections[1]["ScriptWait"].get<std::string>().find("{{INJECTION_RETURN_0}}"),
              std::string::npos);

    const json player = ws::default_reply("getStreamConfig", json::object(),
                                          c)["StreamConfig"]["Video"]["WebStreamInjection"];
    EXPECT_EQ(player["BaseURL"], "http://127.0.0.1:9080/player.html");
    // Looks for the raw marker: the reply must carry the page as a template, with this value not
    // filled in yet.
    EXPECT_NE(player["HTML"].get<std::string>().find("{{VIDEO_ID}}"), std::string::npos);
    for (const char* placeholder :
         {"{{PLATFORM_INFO}}", "{{FEATURES}}", "{{QUALITIES}}", "{{TEST_CONFIG}}"}) {
        EXPECT_NE(player["Script"].get<std::string>().find(placeholder), std::string::npos)
            << placeholder;
    }
    EXPECT_NE(player["EngineStorageScript"].get<std::string>().find("{{JSON}}"), std::string::npos);

    // The path is still web_player, so the explicit URL has to win over the player page that road
    // would use.
    c.stream.video_url = "https://127.0.0.1:1/other";
    // Neither the default list nor ascending, so the equality below shows that the order is kept.
    c.stream.resolutions = {1080, 144};
    c.stream.wait_between = 700;
    const json settings = ws::default_reply("getStreamConfig", json::object(), c)["StreamConfig"];
    EXPECT_EQ(settings["Video"]["URL"], "https://127.0.0.1:1/other");
    EXPECT_EQ(settings["PlayResolutions"], (json{1080, 144}));
    EXPECT_EQ(settings["WaitBetweenQualities"], 700);
}

TEST(DefaultReplies, StreamListsPointAtTheMediaOrElseAtTheServiceItself) {
    ws::ReplyContext c = context(false);
    // The round without media expects the same paths on the service's own origin, port 4433, in
    // place of 9443.
    for (const bool media : {false, true}) {
        SCOPED_TRACE(media ? "media" : "no media");
        c.media = media ? ws::StreamMedia{"http://127.0.0.1:9080", "https://127.0.0.1:9443"}
                        : ws::StreamMedia{};
        const std::string origin = media ? "https://127.0.0.1:9443" : "https://127.0.0.1:4433";
        const json streams = ws::default_reply("getStreams", json::object(), c);
        // The manifest is named in both rounds, since that depends on stream.manifest, which is
        // true by default, and not on media.
        EXPECT_EQ(streams["DashManifestURL"], origin + "/dash/manifest.mpd");
        EXPECT_EQ(streams["AStream240p"]["URL"], origin + "/clip_240.mp4");
        EXPECT_EQ(streams["AStream240p"]["Width"], 426);
        const json mpd = ws::default_reply("getStreamsMpd", json::object(), c);
        EXPECT_EQ(mpd["Stream720p"]["URL"], origin + "/clip_720.webm");
        EXPECT_EQ(mpd["Stream720p"]["CodecName"], "vp9");
        // Four clips give four keys and nothing else, as this reply has no "Duration" or manifest
        // member; adding a clip changes this number.
        EXPECT_EQ(mpd.size(), 4u);
    }
}

TEST(DefaultReplies, MeasurementServersCarryEveryMemberPerFamily) {
    // The ports are passed apart from the origins, which are not parsed: 8443 reaches both entries
    // though neither origin mentions it.
    const json both =
        ws::measurement_servers("http://127.0.0.1:8080", "http://[::1]:8080", 8080, 8443);
    ASSERT_EQ(both.size(), 2u);
    for (const json& server : both) {
        for (const char* pointer : kServer) {
            EXPECT_TRUE(server.contains(json::json_pointer(pointer))) << pointer;
        }
        EXPECT_EQ(server["TCPPort"], 8080);
        EXPECT_EQ(server["TLSPort"], 8443);
    }
    EXPECT_EQ(both[0]["Id"], 1);
    EXPECT_EQ(both[0]["IP"], "127.0.0.1");
    EXPECT_EQ(both[0]["IPVersion"], 4);
    EXPECT_EQ(both[0]["DownloadURL"], "http://127.0.0.1:8080/download");
    EXPECT_EQ(both[0]["UploadURL"], "http://127.0.0.1:8080/upload");
    EXPECT_EQ(both[0]["LatencyURL"], "http://127.0.0.1:8080/latency");
    EXPECT_EQ(both[1]["Id"], 2);
    // A bare address here, while the URLs keep the brackets of the origin they were built from.
    EXPECT_EQ(both[1]["IP"], "::1");
    EXPECT_EQ(both[1]["IPVersion"], 6);
    EXPECT_EQ(both[1]["DownloadURL"], "http://[::1]:8080/download");

    // An empty IPv6 origin drops that entry and leaves the IPv4 one.
    EXPECT_EQ(ws::measurement_servers("https://127.0.0.1:8443", "", 8080, 8443).size(), 1u);
}

}  // namespace
