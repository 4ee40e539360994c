// The built-in reply bodies, one function per service.
#include "support/peers/web_service/default_replies.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <type_traits>

#include "support/peers/streams/stream_pages.h"

namespace zelto_test::peers::web_service {

namespace {

using nlohmann::json;

// default_reply has one branch per name here, so a new service needs both an entry and a branch.
// An eleventh name without a larger size fails to compile; a larger size without a name leaves an
// empty string_view at the end, which is_known_service would accept.
constexpr std::array<std::string_view, 10> kServices = {
    "authentication",  "hello",           "netInfo",    "getPoolList",   "getServers",
    "getBrowseConfig", "getStreamConfig", "getStreams", "getStreamsMpd", "saveResult"};

std::string public_address(const ReplyContext& context) {
    return context.ipv6 ? "::1" : "127.0.0.1";
}

int ip_version(const ReplyContext& context) {
    return context.ipv6 ? 6 : 4;
}

// Address and version both derive from context.ipv6, so the two cannot disagree.
json isp(const ReplyContext& context) {
    return {{"IP", public_address(context)},
            {"IPReverse", "localhost"},
            {"IPVersion", ip_version(context)},
            {"Name", "Loopback Networks"},
            {"Techno", "loopback"},
            {"Comment", "local web service"},
            {"ASN", 64512}};  // first private AS number
}

// The caller picks the key, because the two services spell it differently: "GeoIP" in hello,
// "GeoIp" in netInfo.
json geo_ip() {
    return {
        {"Latitude", 48.8566}, {"Longitude", 2.3522}, {"RegionCode", "IDF"}, {"CountryCode", "FR"}};
}

// Echoes whatever id it is given and keeps the other members independent of it, so any pool a
// request names exists. "IPv6" is the number 1 or 0, not a boolean, and does not follow the family
// the request came over.
json pool(std::uint32_t id, const ReplyContext& context) {
    return {{"Id", id},
            {"Name", "Loopback pool"},
            {"Hoster", "Zelto test"},
            {"Operator", "Loopback Networks"},
            {"IPv6", context.pool_ipv6 ? 1 : 0},
            {"LocationCountryIso3166", "FR"},
            {"LocationCity", "Paris"},
            {"LocationAAL1", "Ile-de-France"},
            {"LocationAAL2", "Paris"},
            {"LocationAAL3", "Paris"},
            {"LocationLat", 48.8566},
            {"LocationLng", 2.3522},
            {"GlobalBandwidth", 10000},
            {"Type", "os"},
            {"SponsorURL", ""},
            {"LogoURI", ""}};
}

// Reads a request member leniently: these are defaults, not validation.
template <typename T>
T member_or(const json& request, const char* key, T fallback) {
    // A body that is null, an array or a scalar counts as one that left the key out.
    if (!request.is_object()) {
        return fallback;
    }
    const auto it = request.find(key);
    if (it == request.end()) {
        return fallback;
    }
    // Types are not converted into each other: an "idsOnly" of 1 is a number, so the bool branch
    // returns the fallback rather than true.
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->template get<bool>() : fallback;
    } else {
        // The sign is checked as int64 before the conversion to T, since -1 read straight into an
        // unsigned type would become a huge id. Strings and floating-point values such as 42.0
        // give the fallback too.
        return it->is_number_integer() && it->template get<std::int64_t>() >= 0
                   ? it->template get<T>()
                   : fallback;
    }
}

json authentication(const ReplyContext& context) {
    return {{"DateTime", context.now},
            {"Token", context.token},
            {"RemainingTime", 3600},
            {"SafetyInterval", 300},
            {"RetryInterval", 30}};
}

json hello(const ReplyContext& context) {
    json stats = json::object();
    for (const char* counter : {"Tests", "TestsFull", "TestsSpeed", "TestsBrowse", "TestsStream",
                                "TestsOnDevice", "TestsOnDeviceFull", "TestsOnDeviceSpeed",
                                "TestsOnDeviceBrowse", "TestsOnDeviceStream"}) {
        stats[counter] = 0;
    }
    return {{"Application", {{"NeedHniUpdate", false}}},
            {"User",
             {{"ID", 1},
              {"Name", "Loopback User"},
              {"Email", "user@zelto.example"},
              {"StayInformed", false},
              {"Timezone", "UTC"},
              {"AvatarURL", ""},
              {"Stats", stats}}},
            {"ISP", isp(context)},
            {"GeoIP", geo_ip()},
            {"Terminal",
             {{"Manufacturer", "Zelto Test"},
              {"Name", "Loopback Device"},
              {"Code", "LOOPBACK"},
              {"Hashtag", "#loopback"}}},
            {"DateTime", context.now}};
}

json net_info(const ReplyContext& context) {
    return {{"DateTime", context.now}, {"ISP", isp(context)}, {"GeoIp", geo_ip()}};
}

// Answers under one of two keys, never both. A missing or non-boolean "idsOnly" reads as false and
// gives the full description; both forms speak of the same pool 1.
json get_pool_list(const json& request, const ReplyContext& context) {
    if (member_or(request, "idsOnly", false)) {
        return {{"PoolListIds", {1}}};
    }
    // json::array is spelled out because braces around a single json value may be taken as a copy
    // of that value instead of a list holding it.
    return {{"PoolList", json::array({pool(1, context)})}};
}

// "RandomBufferSize" holds exactly four blocks of "MaxBlockSize": 4 x 1048576 = 4194304.
json speed_config() {
    return {{"Download",
             {{"Threads", 4},
              {"MaxReceiveBuffer", 0},
              {"Duration", 10000},
              {"CacheDuration", 1500},
              {"FileSize", 25000000}}},
            {"Upload",
             {{"Threads", 4},
              {"ThreadsMax", 8},
              {"MaxSendBuffer", 0},
              {"Duration", 10000},
              {"CacheDuration", 1500},
              {"MaxBlockSize", 1048576},
              {"RandomBufferSize", 4194304},
              {"FileSize", 25000000}}},
            {"Latency",
             {{"Samples", 10},
              {"Interval", 10},
              {"Timeout", 2000},
              {"MinimalWindow", 100},
              {"TASThreshold", 0.5},
              {"Protocol", "tcp-ec"}}},
            {"ConnectionTimeout", 5000},
            {"IOTimeout", 10000}};
}

// The head that getServers, getBrowseConfig and getStreamConfig share: the
// engine compares "IP" with the address that netInfo gave for the family.
json config_head(std::string_view status, const ReplyContext& context) {
    // The status is a parameter because getServers says "POOL_FOUND_OK" where the other two say
    // "OK".
    return {{"Status", status},
            {"DateTime", context.now},
            {"IP", public_address(context)},
            {"IPVersion", ip_version(context)}};
}

json get_servers(const json& request, const ReplyContext& context) {
    // 0 stands for no pool asked for, so a missing, negative or non-integer "poolId" and an
    // explicit 0 lead to pool 1, while 42 comes back as pool 42.
    const auto pool_id = member_or<std::uint32_t>(request, "poolId", 0);
    json reply = config_head("POOL_FOUND_OK", context);
    reply["Pool"] = pool(pool_id == 0 ? 1 : pool_id, context);
    // Points at one of two lists owned by the context, which outlives this call; the list is
    // copied once, when the reply takes it.
    const json* servers = &context.servers;
    // find on a body that is not an object returns end(), so the request needs no type check
    // first. A missing, non-string or unlisted mode keeps the general list.
    if (const auto mode = request.find("testMode"); mode != request.end() && mode->is_string()) {
        if (const auto listed =
                context.servers_by_test_mode.find(mode->get_ref<const std::string&>());
            listed != context.servers_by_test_mode.end()) {
            servers = &listed->second;
        }
    }
    reply["ServerList"] = *servers;
    reply["SpeedConfig"] = speed_config();
    return reply;
}

json get_browse_config(const ReplyContext& context) {
    const BrowseSettings& browse = context.browse;
    json urls = json::array();
    // This tests whether a list was set, not whether it has pages: a set but empty list sends
    // "URLs" as [], and the start page stands in when nothing was set. Ids and order are passed on
    // unchanged.
    if (browse.pages) {
        for (const BrowsePage& page : *browse.pages) {
            urls.push_back({{"Id", page.id}, {"Url", page.url}});
        }
    } else {
        urls.push_back({{"Id", 1}, {"Url", context.origin + "/"}});
    }
    json reply = config_head("OK", context);
    reply["BrowseConfig"] = {{"FCPTimeout", browse.fcp_timeout},
                             {"PageTimeout", browse.page_timeout},
                             {"GlobalTimeout", browse.global_timeout},
                             {"WaitBetweenTests", browse.wait_between},
                             {"URLs", urls}};
    // Left out entirely when unset, so the reader can tell that from a value of 0.
    if (browse.min_time_between_starts) {
        reply["BrowseConfig"]["MinTimeBetweenUrlsStarts"] = *browse.min_time_between_starts;
    }
    return reply;
}

// The media origin of the context, or the service's own.
std::string media_origin(const ReplyContext& context, bool tls) {
    // The two origins fall back independently: with just the plain one set, TLS URLs still go to
    // the service. The fallback ignores `tls`, so without media the plain roads carry the
    // service's own origin too.
    const std::string& origin = tls ? context.media.tls_origin : context.media.origin;
    return origin.empty() ? context.origin : origin;
}

json web_player(const std::string& base_url) {
    return {{"Version", "1"},
            {"BaseURL", base_url},
            {"HTML", stream_pages::player_html()},
            {"Script", stream_pages::player_script()},
            {"MaxInitMs", 10000},
            {"EngineStorageScript", stream_pages::engine_storage_script()}};
}

json stream_video(const ReplyContext& context) {
    const StreamSettings& settings = context.stream;
    const std::string plain = media_origin(context, false);
    const std::string secure = media_origin(context, true);
    // Starts as the page_fetch video without its URL; the cases below then change just what sets
    // their road apart.
    json video = {{"Id", 1},       {"Provider", "none"},     {"Code", stream_pages::kClipCode},
                  {"Duration", 3}, {"StreamMode", "player"}, {"StreamFetchMode", "none"}};
    // With no default case, a compiler that checks enum switches can point out a new road. A case
    // must set "URL", since the base has none. The two roads opened in the browser use the plain
    // origin, the other two the TLS one.
    switch (settings.path) {
        case StreamPath::direct_url:
            video["Provider"] = "url";
            video["URL"] = secure + "/clip_360.mp4";
            break;
        case StreamPath::page_fetch:
            video["URL"] = secure + std::string(stream_pages::kVideoPath);
            break;
        case StreamPath::page_injection:
            video["URL"] = plain + std::string(stream_pages::kInjectionPath);
            video["StreamFetchMode"] = "browser";
            video["Injections"] = stream_pages::injection_commands();
            break;
        case StreamPath::web_player:
            video["URL"] = plain + std::string(stream_pages::kPlayerPath);
            video["StreamMode"] = "browser";
            video["WebStreamInjection"] =
                web_player(plain + std::string(stream_pages::kPlayerPath));
            break;
    }
    // Comes after the switch so that it wins over the road's URL. It replaces nothing else: on the
    // web_player road "BaseURL" still names the player page.
    if (settings.video_url) {
        video["URL"] = *settings.video_url;
    }
    return video;
}

json get_stream_config(const ReplyContext& context) {
    const StreamSettings& settings = context.stream;
    json reply = config_head("OK", context);
    // Settings are written as they stand; resolutions {1080, 144} go out in that order.
    // "AddHeaders" is an explicit empty object, as a default json would be null.
    reply["StreamConfig"] = {{"LoadingVideoTimeout", settings.loading_timeout},
                             {"BufferingVideoTimeout", settings.buffering_timeout},
                             {"SkipNextVideoPR", settings.skip_limit},
                             {"MaxPlayingDuration", settings.max_playing},
                             {"WaitBetweenQualities", settings.wait_between},
                             {"PlayResolutions", settings.resolutions},
                             {"Video", stream_video(context)},
                             {"AddHeaders", json::object()}};
    return reply;
}

// One flag picks both codec and file ending, so they stay together: a clip of height 720 ends in
// "_720.webm" with `webm` set and in "_720.mp4" without it.
json stream(const stream_pages::Clip& clip, bool webm, const ReplyContext& context) {
    return {{"CodecId", webm ? "vp09.00.10.08" : "avc1.42c01e"},
            {"CodecName", webm ? "vp9" : "h264"},
            {"Fps", stream_pages::kClipFps},
            {"Width", clip.width},
            {"Height", clip.height},
            {"URL", media_origin(context, true) + "/" + std::string(stream_pages::kClipCode) + "_" +
                        std::to_string(clip.height) + (webm ? ".webm" : ".mp4")}};
}

json get_streams(const ReplyContext& context) {
    json reply = {{"Duration", 3}};
    if (context.stream.manifest) {
        reply["DashManifestURL"] =
            media_origin(context, true) + std::string(stream_pages::kManifestPath);
    }
    for (const stream_pages::Clip& clip : stream_pages::clips()) {
        // Height 240 gives the key "AStream240p"; two clips of equal height would share a key and
        // the later one would win.
        reply["AStream" + std::to_string(clip.height) + "p"] = stream(clip, false, context);
    }
    return reply;
}

json get_streams_mpd(const ReplyContext& context) {
    // Starts as an object, so the reply would be {} and not null even with no clips.
    json reply = json::object();
    for (const stream_pages::Clip& clip : stream_pages::clips()) {
        reply["Stream" + std::to_string(clip.height) + "p"] = stream(clip, true, context);
    }
    return reply;
}

json save_result(const ReplyContext& context) {
    // Key and links derive from the one id: 17 gives "result-17" and links that continue
    // "/results/17", such as "/results/17.png".
    const std::string id = std::to_string(context.result_id);
    const std::string page = context.origin + "/results/" + id;
    return {{"Status", "OK"},
            {"GlobalStatus", "OK"},
            {"ResultId", context.result_id},
            {"ResultKey", "result-" + id},
            {"Score", 5000},
            {"SharePictureURL", page + ".png"},
            {"FBPictureURL", page + "-fb.png"},
            {"ResultURL", page},
            {"TweetURL", page + "-tweet"},
            {"SavedDateTime", context.now}};
}

}  // namespace

// The span views a constant with static storage, so callers can keep it.
std::span<const std::string_view> known_services() {
    return kServices;
}

bool is_known_service(std::string_view service) {
    return std::find(kServices.begin(), kServices.end(), service) != kServices.end();
}

json default_reply(std::string_view service, const json& request, const ReplyContext& context) {
    if (service == "authentication") {
        return authentication(context);
    }
    if (service == "hello") {
        return hello(context);
    }
    if (service == "netInfo") {
        return net_info(context);
    }
    if (service == "getPoolList") {
        return get_pool_list(request, context);
    }
    if (service == "getServers") {
        return get_servers(request, context);
    }
    if (service == "getBrowseConfig") {
        return get_browse_config(context);
    }
    if (service == "getStreamConfig") {
        return get_stream_config(context);
    }
    if (service == "getStreams") {
        return get_streams(context);
    }
    if (service == "getStreamsMpd") {
        return get_streams_mpd(context);
    }
    if (service == "saveResult") {
        return save_result(context);
    }
    // Becomes a json null, which is_null() tells apart from an empty object.
    return nullptr;
}

json placeholder_servers(std::uint16_t port) {
    const std::string base = "https://127.0.0.1:" + std::to_string(port);
    // The three opening braces are the list, its one object and that object's first pair; with one
    // level fewer the array would hold the pairs themselves. The keys match those of
    // measurement_server_entry, so a member added there belongs here too.
    return json::array({{{"Id", 1},
                         {"Name", "Loopback server"},
                         {"Hostname", "localhost"},
                         {"IP", "127.0.0.1"},
                         {"IPVersion", 4},
                         {"TLSPort", port},
                         {"DownloadURL", base + "/speed/download"},
                         {"UploadURL", base + "/speed/upload"},
                         {"FlashDownloadURL1", ""},
                         {"FlashDownloadURL2", ""},
                         {"FlashUploadURL1", ""},
                         {"FlashUploadURL2", ""},
                         {"TCPPort", port},
                         {"TCPProtocol", "tcp"},
                         {"LatencyURL", base + "/speed/latency"},
                         {"UpLink", 10000},
                         {"DownLink", 10000}}});
}

// The URLs are plain concatenation, so an origin ending in a slash would give two in a row. "IP"
// follows the ipv6 flag and is not read from the origin; the caller has to keep the two in
// agreement.
json measurement_server_entry(const MeasurementServer& server) {
    return {{"Id", server.id},
            {"Name", server.name},
            {"Hostname", "localhost"},
            {"IP", server.ipv6 ? "::1" : "127.0.0.1"},
            {"IPVersion", server.ipv6 ? 6 : 4},
            {"TLSPort", server.tls_port},
            {"DownloadURL", server.origin + "/download"},
            {"UploadURL", server.origin + "/upload"},
            {"FlashDownloadURL1", ""},
            {"FlashDownloadURL2", ""},
            {"FlashUploadURL1", ""},
            {"FlashUploadURL2", ""},
            {"TCPPort", server.tcp_port},
            {"TCPProtocol", "tcp"},
            {"LatencyURL", server.origin + "/latency"},
            {"UpLink", 10000},
            {"DownLink", 10000}};
}

json measurement_servers(const std::string& origin, const std::string& origin_v6,
                         std::uint16_t tcp_port, std::uint16_t tls_port) {
    json servers = json::array();
    // IPv4 comes first, which fixes order and ids: index 0 is id 1, index 1 is id 2. Both entries
    // get the same two ports, so the server must use the same numbers in both families.
    for (const bool ipv6 : {false, true}) {
        if (ipv6 && origin_v6.empty()) {
            continue;
        }
        MeasurementServer server;
        server.id = ipv6 ? 2 : 1;
        server.name = ipv6 ? "Loopback server (IPv6)" : "Loopback server";
        server.origin = ipv6 ? origin_v6 : origin;
        server.ipv6 = ipv6;
        server.tcp_port = tcp_port;
        server.tls_port = tls_port;
        servers.push_back(measurement_server_entry(server));
    }
    return servers;
}

std::string utc_now_text() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    // The text takes 19 characters plus the terminator, 20 bytes in all, so it fits.
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

}  // namespace zelto_test::peers::web_service
