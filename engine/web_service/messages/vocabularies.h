// The web service's vocabularies: each enumeration below stands for a fixed,
// ordered list of words, and a value is the position of its word. Only the
// word travels on the wire; the same word may sit at different positions in
// different vocabularies ("OK", "DISABLED", "browser", "none", "ios"), so the
// message field, not the word, decides the vocabulary.
//
//   enum_from_name<Status>("OK")        -> Status::Ok     (exact bytes, no
//                                                          trimming or folding)
//   name_from_enum(Status::Disabled)    -> "Disabled"     (none beyond the list)
//
// JSON: every vocabulary has to_json/from_json hooks (a member is written and
// read as its word) and a read_list_element hook for the list readers of
// engine/runtime/json/field_access.h. The hooks throw: std::out_of_range
// "no name from enum: <value>" / "no enum from name: <text>", and the JSON
// library's type_error 302 for a non-string; a failed read leaves the target
// unchanged. Without these hooks the JSON library would write the position as
// a number, so they are declared here, beside the enumerations.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace web_service {

enum class Platform : std::int32_t { Ios, Android, Wp, Qt, WebHtml5, Desktop };
enum class NetworkType : std::int32_t { Mobile, Wifi, Ethernet, Other };
enum class TestType : std::int32_t {
    Full,
    Speed,
    Browse,
    Streaming,
    SpeedDownload,
    SpeedDownloadFile,
    SpeedUpload,
    SpeedUploadFile,
    SpeedLatency,
};
enum class Protocol : std::int32_t { Http, Https, Ws, Wss };
enum class LocationType : std::int32_t { GeoIp, Network, Gps, User };
enum class Status : std::int32_t {
    Ok,
    Cancelled,
    Error,
    Failed,
    Timeout,
    NetDown,
    NetChanged,
    Skip,
    Aborted,
    FcpTimeout,
    Disabled,
};
enum class StreamFetchMode : std::int32_t { None, Legacy, Browser };
enum class StreamMode : std::int32_t { Player, Browser };
enum class StreamProvider : std::int32_t { None, Url, Youtube };
enum class GetServersStatus : std::int32_t { PoolFoundOk, PoolNotFound, Disabled };
enum class ConfigStatus : std::int32_t { Disabled, Ok };
enum class PoolType : std::int32_t { Os, Ps, Cs, Ios, Ips };
enum class LatencyProtocol : std::int32_t { TcpEc, TcpOc };
enum class UrlMethod : std::int32_t { Get, Post };

// The words of vocabulary E, in position order.
template <class E>
struct VocabularyWords;

template <class E>
concept Vocabulary = requires {
    VocabularyWords<E>::words.size();
};

#define ZELTO_WS_WORDS(E, ...)                                                              \
    template <>                                                                             \
    struct VocabularyWords<E> {                                                             \
        static constexpr std::array words = std::to_array<std::string_view>({__VA_ARGS__}); \
    }

ZELTO_WS_WORDS(Platform, "ios", "android", "wp", "qt", "web-html5", "desktop");
ZELTO_WS_WORDS(NetworkType, "mobile", "wifi", "ethernet", "other");
ZELTO_WS_WORDS(TestType, "full", "speed", "browse", "streaming", "speedDownload",
               "speedDownloadFile", "speedUpload", "speedUploadFile", "speedLatency");
ZELTO_WS_WORDS(Protocol, "http", "https", "ws", "wss");
ZELTO_WS_WORDS(LocationType, "geoip", "network", "gps", "user");
ZELTO_WS_WORDS(Status, "OK", "Cancelled", "Error", "Failed", "Timeout", "NetDown", "NetChanged",
               "Skip", "Aborted", "FCPTimeout", "Disabled");
ZELTO_WS_WORDS(StreamFetchMode, "none", "legacy", "browser");
ZELTO_WS_WORDS(StreamMode, "player", "browser");
ZELTO_WS_WORDS(StreamProvider, "none", "url", "youtube");
ZELTO_WS_WORDS(GetServersStatus, "POOL_FOUND_OK", "POOL_NOT_FOUND", "DISABLED");
ZELTO_WS_WORDS(ConfigStatus, "DISABLED", "OK");
ZELTO_WS_WORDS(PoolType, "os", "ps", "cs", "ios", "ips");
ZELTO_WS_WORDS(LatencyProtocol, "tcp-ec", "tcp-oc");
ZELTO_WS_WORDS(UrlMethod, "GET", "POST");

#undef ZELTO_WS_WORDS

// The value whose word equals `name` byte for byte, or none.
template <Vocabulary E>
std::optional<E> enum_from_name(std::string_view name) {
    const auto& words = VocabularyWords<E>::words;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == name) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

// The word of `value`, or none for a value outside the list (negative ones
// included).
template <Vocabulary E>
std::optional<std::string> name_from_enum(E value) {
    const auto& words = VocabularyWords<E>::words;
    const auto index = static_cast<std::uint32_t>(value);
    if (index >= words.size()) {
        return std::nullopt;
    }
    return std::string(words[index]);
}

// Non-template hooks, one set per vocabulary, so that they win over the JSON
// library's own enumeration hooks (which would write the number).
#define ZELTO_WS_VOCABULARY_HOOKS(E)                        \
    void to_json(nlohmann::json& target, E value);          \
    void from_json(const nlohmann::json& source, E& value); \
    void read_list_element(const nlohmann::json& source, E& value)

ZELTO_WS_VOCABULARY_HOOKS(Platform);
ZELTO_WS_VOCABULARY_HOOKS(NetworkType);
ZELTO_WS_VOCABULARY_HOOKS(TestType);
ZELTO_WS_VOCABULARY_HOOKS(Protocol);
ZELTO_WS_VOCABULARY_HOOKS(LocationType);
ZELTO_WS_VOCABULARY_HOOKS(Status);
ZELTO_WS_VOCABULARY_HOOKS(StreamFetchMode);
ZELTO_WS_VOCABULARY_HOOKS(StreamMode);
ZELTO_WS_VOCABULARY_HOOKS(StreamProvider);
ZELTO_WS_VOCABULARY_HOOKS(GetServersStatus);
ZELTO_WS_VOCABULARY_HOOKS(ConfigStatus);
ZELTO_WS_VOCABULARY_HOOKS(PoolType);
ZELTO_WS_VOCABULARY_HOOKS(LatencyProtocol);
ZELTO_WS_VOCABULARY_HOOKS(UrlMethod);

#undef ZELTO_WS_VOCABULARY_HOOKS

}  // namespace web_service
