// Every setting of a TestConfig as one row: where it sits in the JSON text,
// its default, a value other than the default, and its four public members
// reached through the nested views. The tests loop over this table, so a
// setter, getter or field list entry wired to the wrong member shows up as
// a wrong key in the written text.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/api/event_type.h"
#include "engine/api/latency_protocol_type.h"
#include "engine/api/protocol_type.h"
#include "engine/api/stream_provider_type.h"
#include "engine/api/test_config/test_config.h"
#include "engine/api/test_type.h"

namespace test_config_test {

// One table row. The settings differ in C++ type, so values pass through nlohmann::json, and each
// accessor takes the root TestConfig and walks to the nested part itself. A test therefore needs
// nothing but a row and a configuration, and one loop body serves numbers, texts, enumerations and
// lists alike.
struct SettingCase {
    std::string pointer;  // JSON pointer of the value member, e.g. "/speed/download/threads"
    // Compared both with what the getter returns and with the parsed output of toJson().
    // nlohmann::json compares integers by value whatever their signedness, and turns an enumerator
    // into its number, so TestType::Full matches the 7 in the written text.
    nlohmann::json default_value;
    // If it equalled the default, a setter that stores nothing would still pass. Same-named
    // settings of download and upload also get different values, such as 4 and 1 threads, so a
    // mix-up of the two parts shows.
    nlohmann::json changed_value;  // differs from the default
    // Calls the setter with the same macro argument that fills changed_value, so the stored value
    // and the expected one cannot drift apart. The setter is expected to clear the setting's flag
    // as well.
    std::function<void(zelto::TestConfig&)> set;
    // The macro pastes "Auto" onto the setter's name, turning setThreads into setThreadsAuto, and
    // likewise threads into threadsAuto for get_auto. A setting whose members break this pattern
    // does not compile as a row.
    std::function<void(zelto::TestConfig&, bool)> set_auto;
    // Takes the configuration as const, so the chain of nested getters has to work on a const
    // TestConfig too. Wrapping the result in json lets one EXPECT_EQ serve settings of different
    // types.
    std::function<nlohmann::json(const zelto::TestConfig&)> get;
    std::function<bool(const zelto::TestConfig&)> get_auto;

    // Made for indexing a json value. On a non-const document the library creates the missing
    // objects on the way: starting from {}, "/speed/download/threads" adds speed, then download,
    // then threads. That is how the defaults test builds its expected document from nothing.
    nlohmann::json::json_pointer value_pointer() const {
        // The json_pointer constructor throws on a non-empty text that does not begin with "/", so
        // a row's pointer needs its leading slash.
        return nlohmann::json::json_pointer(pointer);
    }
    // The suffix lands on the last part of the path, so "/speed/download/threads" becomes
    // "/speed/download/threadsAuto": the flag is a sibling of its value in the same object, not a
    // child of it.
    nlohmann::json::json_pointer auto_pointer() const {
        return nlohmann::json::json_pointer(pointer + "Auto");
    }
};

// PART is the chain of nested getters from the TestConfig (empty for its own
// settings), so each row names its setting once.
#define SETTING_CASE(PART, POINTER, NAME, SETTER, DEFAULT, CHANGED)                       \
    SettingCase {                                                                         \
        POINTER, nlohmann::json(DEFAULT), nlohmann::json(CHANGED),                        \
            [](zelto::TestConfig& c) { c PART.SETTER(CHANGED); },                         \
            [](zelto::TestConfig& c, bool automatic) { c PART.SETTER##Auto(automatic); }, \
            [](const zelto::TestConfig& c) { return nlohmann::json(c PART.NAME()); },     \
            [](const zelto::TestConfig& c) { return c PART.NAME##Auto(); },               \
    }

// Being inline, the function and its table exist once in the program even though several test
// sources include this header. The local aliases keep list values short. A list with two or more
// elements needs parentheses around it in a row, because the preprocessor would otherwise split
// the macro arguments at the comma inside the braces.
inline const std::vector<SettingCase>& setting_cases() {
    using zelto::LatencyProtocolType;
    using zelto::ProtocolType;
    using zelto::StreamProviderType;
    using zelto::TestType;
    using Urls = std::vector<std::string>;
    using Resolutions = std::vector<std::uint16_t>;
    using Events = std::vector<zelto::EventType>;
    // Built on the first call and constant afterwards. The defaults test expects 42 rows and
    // compares the written text with them, so a new setting needs a row here and a new count
    // there. Some changed values probe limits: 65535 is the top of a 16-bit poolId, and a fileSize
    // of 5000000000 would come back as 705032704 if it were cut to 32 bits.
    static const std::vector<SettingCase> cases = {
        // clang-format off
        SETTING_CASE(, "/type", type, setType, TestType::Full, TestType::SpeedUploadFile),
        SETTING_CASE(, "/idleTimeBeforeNextTest", idleTimeBeforeNextTest, setIdleTimeBeforeNextTest, 1000u, 999u),
        SETTING_CASE(, "/minTimeBetweenTestsStarts", minTimeBetweenTestsStarts, setMinTimeBetweenTestsStarts, 0u, 60000u),
        SETTING_CASE(, "/repeat", repeat, setRepeat, 0u, 3u),
        SETTING_CASE(, "/customInterruptEvents", customInterruptEvents, setCustomInterruptEvents, Events{}, (Events{zelto::ZeltoEventNetworkUpdated, zelto::ZeltoEventAppQuit})),
        SETTING_CASE(, "/environmentMetadataStart", environmentMetadataStart, setEnvironmentMetadataStart, false, true),
        SETTING_CASE(, "/environmentMetadataEnd", environmentMetadataEnd, setEnvironmentMetadataEnd, false, true),
        SETTING_CASE(, "/metadata", metadata, setMetadata, "", R"({"extended_parameters":{}})"),

        SETTING_CASE(.speed(), "/speed/poolId", poolId, setPoolId, 0u, 65535u),
        SETTING_CASE(.speed(), "/speed/poolIpVersion", poolIpVersion, setPoolIpVersion, 0u, 6u),
        SETTING_CASE(.speed(), "/speed/protocol", protocol, setProtocol, ProtocolType::Http, ProtocolType::Wss),
        SETTING_CASE(.speed(), "/speed/allowTcpInfoRequest", allowTcpInfoRequest, setAllowTcpInfoRequest, true, false),

        SETTING_CASE(.speed().download(), "/speed/download/duration", duration, setDuration, 5000u, 15000u),
        SETTING_CASE(.speed().download(), "/speed/download/slowStartPeriod", slowStartPeriod, setSlowStartPeriod, 0u, 2000u),
        SETTING_CASE(.speed().download(), "/speed/download/fileSize", fileSize, setFileSize, 10485760u, 5000000000u),
        SETTING_CASE(.speed().download(), "/speed/download/fileType", fileType, setFileType, "dat", "bin"),
        SETTING_CASE(.speed().download(), "/speed/download/threads", threads, setThreads, 8u, 4u),

        SETTING_CASE(.speed().upload(), "/speed/upload/duration", duration, setDuration, 5000u, 7000u),
        SETTING_CASE(.speed().upload(), "/speed/upload/slowStartPeriod", slowStartPeriod, setSlowStartPeriod, 1500u, 0u),
        SETTING_CASE(.speed().upload(), "/speed/upload/fileSize", fileSize, setFileSize, 10485760u, 262144u),
        SETTING_CASE(.speed().upload(), "/speed/upload/fileType", fileType, setFileType, "dat", "zip"),
        SETTING_CASE(.speed().upload(), "/speed/upload/threads", threads, setThreads, 8u, 1u),

        SETTING_CASE(.speed().latency(), "/speed/latency/samples", samples, setSamples, 10u, 100u),
        SETTING_CASE(.speed().latency(), "/speed/latency/samplesInterval", samplesInterval, setSamplesInterval, 10u, 1000u),
        SETTING_CASE(.speed().latency(), "/speed/latency/samplesTimeout", samplesTimeout, setSamplesTimeout, 3000u, 300u),
        SETTING_CASE(.speed().latency(), "/speed/latency/protocol", protocol, setProtocol, LatencyProtocolType::TcpOc, LatencyProtocolType::TcpEc),

        SETTING_CASE(.browse(), "/browse/globalTimeout", globalTimeout, setGlobalTimeout, 30000u, 45000u),
        SETTING_CASE(.browse(), "/browse/urlTimeout", urlTimeout, setUrlTimeout, 10000u, 8000u),
        SETTING_CASE(.browse(), "/browse/fcpTimeout", fcpTimeout, setFcpTimeout, 0u, 4000u),
        SETTING_CASE(.browse(), "/browse/idleTimeBeforeNextUrl", idleTimeBeforeNextUrl, setIdleTimeBeforeNextUrl, 500u, 250u),
        SETTING_CASE(.browse(), "/browse/minTimeBetweenUrlsStarts", minTimeBetweenUrlsStarts, setMinTimeBetweenUrlsStarts, 0u, 1500u),
        SETTING_CASE(.browse(), "/browse/urls", urls, setUrls, Urls{}, (Urls{"https://a.example/", "https://b.example/ü"})),

        SETTING_CASE(.stream(), "/stream/fetchingTimeout", fetchingTimeout, setFetchingTimeout, 30000u, 120000u),
        SETTING_CASE(.stream(), "/stream/preloadingTimeout", preloadingTimeout, setPreloadingTimeout, 10000u, 2000u),
        SETTING_CASE(.stream(), "/stream/bufferingTimeout", bufferingTimeout, setBufferingTimeout, 10000u, 3000u),
        SETTING_CASE(.stream(), "/stream/idleTimeBeforeNextResolution", idleTimeBeforeNextResolution, setIdleTimeBeforeNextResolution, 500u, 0u),
        SETTING_CASE(.stream(), "/stream/minTimeBetweenResolutionsStarts", minTimeBetweenResolutionsStarts, setMinTimeBetweenResolutionsStarts, 0u, 100u),
        SETTING_CASE(.stream(), "/stream/durationLimit", durationLimit, setDurationLimit, 10000u, 20000u),
        SETTING_CASE(.stream(), "/stream/resolutions", resolutions, setResolutions, Resolutions{}, (Resolutions{1080, 240, 65535})),
        SETTING_CASE(.stream(), "/stream/skipPerformanceLimit", skipPerformanceLimit, setSkipPerformanceLimit, 50.0, 12.5),
        SETTING_CASE(.stream(), "/stream/provider", provider, setProvider, StreamProviderType::None, StreamProviderType::Url),
        SETTING_CASE(.stream(), "/stream/code", code, setCode, "", "live-42"),
        // clang-format on
    };
    // The table lives until the program ends, so tests may keep references to its rows.
    return cases;
}

#undef SETTING_CASE

}  // namespace test_config_test
