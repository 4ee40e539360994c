// web_service::get_stream_config::Response: the reply to "getStreamConfig",
// the video of the streaming test, its playing limits and the player to
// inject into the page. With "Status" DISABLED the streaming test does not run.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/web_service/messages/vocabularies.h"
#include "engine/web_service/replies/isp_api.h"
#include "engine/web_service/replies/reply_record.h"

namespace web_service {

// One script step injected into the page that plays the video.
struct Injection : ReplyRecord {
    std::string scriptLoad;
    std::string scriptWait;
    std::uint32_t waitLoopMs = 0;
    std::uint32_t maxWaitMs = 0;
};

constexpr auto reply_fields(std::type_identity<Injection>) {
    using R = Injection;
    // All are required, so one list element lacking "MaxWaitMs" fails the whole reply, not just
    // that injection.
    return std::tuple{
        field("ScriptLoad", &R::scriptLoad),
        field("ScriptWait", &R::scriptWait),
        field("WaitLoopMs", &R::waitLoopMs),
        field("MaxWaitMs", &R::maxWaitMs),
    };
}

// The web player page.
struct WebStreamPlayer : ReplyRecord {
    std::string version;
    std::string baseUrl;
    std::string html;
    std::string script;
    std::uint32_t maxInitMs = 0;
    std::string engineStorageScript;
};

// None of these members is optional: a player object that is present must carry each key, though
// null is accepted as a value.
constexpr auto reply_fields(std::type_identity<WebStreamPlayer>) {
    using R = WebStreamPlayer;
    return std::tuple{
        field("Version", &R::version),     field("BaseURL", &R::baseUrl),
        field("HTML", &R::html),           field("Script", &R::script),
        field("MaxInitMs", &R::maxInitMs), field("EngineStorageScript", &R::engineStorageScript),
    };
}

struct Video : ReplyRecord {
    std::uint32_t id = 0;
    StreamProvider provider{};
    std::string code;
    std::string url;
    // Empty when the key is missing or null, which keeps "not given" apart from a sent 0.
    std::optional<std::uint32_t> duration;
    StreamMode streamMode{};
    StreamFetchMode streamFetchMode{};
    // A missing or null key leaves no list, while [] gives a present but empty one; test for
    // presence before iterating.
    std::optional<std::vector<Injection>> injections;
    std::optional<WebStreamPlayer> webStreamInjection;
};

// Each key here goes through its member's own reader, so a failure inside a nested injection or
// player also ends the reading of the video.
constexpr auto reply_fields(std::type_identity<Video>) {
    using R = Video;
    return std::tuple{
        field("Id", &R::id),
        field("Provider", &R::provider),
        field("Code", &R::code),
        field("URL", &R::url),
        field("Duration", &R::duration),
        field("StreamMode", &R::streamMode),
        field("StreamFetchMode", &R::streamFetchMode),
        field("Injections", &R::injections),
        field("WebStreamInjection", &R::webStreamInjection),
    };
}

// Times in milliseconds.
struct StreamConfig : ReplyRecord {
    std::uint32_t loadingVideoTimeout = 0;
    std::uint32_t bufferingVideoTimeout = 0;
    float skipNextVideoPr = 0;
    std::uint32_t maxPlayingDuration = 0;
    std::uint32_t waitBetweenQualities = 0;
    // Null or [] gives an empty list without an error, so a consumer cannot count on a first
    // element.
    std::vector<std::uint16_t> playResolutions;
    // Held by value and required. Sent as null it stays a default Video, with id 0 and empty
    // texts, and none of the keys inside Video are checked.
    Video video;
    std::optional<std::uint32_t> minTimeBetweenUrlsStarts;
    // Required, unlike the optional member above it: a reply with no headers to add must still
    // send the key, with null or an empty value.
    std::map<std::string, std::string> addHeaders;
};

constexpr auto reply_fields(std::type_identity<StreamConfig>) {
    using R = StreamConfig;
    return std::tuple{
        field("LoadingVideoTimeout", &R::loadingVideoTimeout),
        field("BufferingVideoTimeout", &R::bufferingVideoTimeout),
        field("SkipNextVideoPR", &R::skipNextVideoPr),
        field("MaxPlayingDuration", &R::maxPlayingDuration),
        field("WaitBetweenQualities", &R::waitBetweenQualities),
        field("PlayResolutions", &R::playResolutions),
        field("Video", &R::video),
        field("MinTimeBetweenUrlsStarts", &R::minTimeBetweenUrlsStarts),
        field("AddHeaders", &R::addHeaders),
    };
}

namespace get_stream_config {

// Reading does not depend on "Status": a DISABLED reply must still contain "StreamConfig" and the
// other required keys, or it fails as a whole before a consumer can see the status.
struct Response : ReplyRecord {
    ConfigStatus status{};
    std::string dateTime;
    std::string ip;
    std::uint8_t ipVersion = 0;
    StreamConfig streamConfig;
    std::optional<IspApi> ispApi;
};

// Declared in the nested namespace, next to its record, where argument-dependent lookup finds it.
// The generic from_json lives in web_service and is reached through the ReplyRecord base.
constexpr auto reply_fields(std::type_identity<Response>) {
    using R = Response;
    // "Status" is read first, but a later failure still discards it: parse_reply returns either a
    // complete record or an error.
    return std::tuple{
        field("Status", &R::status),
        field("DateTime", &R::dateTime),
        field("IP", &R::ip),
        field("IPVersion", &R::ipVersion),
        field("StreamConfig", &R::streamConfig),
        field("IspApi", &R::ispApi),
    };
}

}  // namespace get_stream_config

}  // namespace web_service
