// The requests of a test run: getBrowseConfig, getStreamConfig, getStreams
// and getStreamsMpd, from filled engine data and the running configuration.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "builder_fixture.h"
#include "engine/web_service/builders/config_request_builders.h"
#include "engine/web_service/builders/stream_list_builders.h"

namespace {

namespace builders = web_service::builders;
using builder_test::body_of;
using builder_test::error_of;
using builder_test::filled_engine_data;
using nlohmann::json;
using zelto::StreamProviderType;
using zelto::TestType;
using zelto::pimpl::TestConfig;

// Builds config and stream list requests from filled engine data and compares the JSON that
// body_of reads back, or the text that error_of reads from a refused request. Tests start from
// filled_engine_data() and browse_config() and change the fields under test, so the remaining
// inputs stay valid. The browse and the stream builder run on the same inputs where both must
// agree. Whole-body comparisons catch added or missing keys, while the table tests look at single
// keys.
template <class T>
zelto::pimpl::Setting<T> setting(bool automatic, T value) {
    zelto::pimpl::Setting<T> result(std::move(value));
    result.automatic = automatic;
    return result;
}

TestConfig browse_config() {
    TestConfig config;
    config.type.fix(TestType::Browse);
    config.metadata.fix("test-meta");
    return config;
}

// The whole object is compared, so a key added, dropped or renamed in the builder fails here; key
// order does not matter. The true passed last comes back as dontSendResult.
TEST(TestRequestBuilders, BrowseConfigCarriesDeviceNetworkAndTest) {
    const auto request =
        builders::make_browse_config_request(filled_engine_data(), browse_config(), true);
    ASSERT_TRUE(request) << request.error();
    EXPECT_EQ(body_of(*request), json::parse(R"({
        "appPlatform": "desktop", "appVersion": "5.2.0", "hwBrand": "Brand", "hwModel": "Model",
        "mobileApn": "", "networkType": "wifi", "networkMode": "", "uuid": "uuid-1",
        "userIdentity": "user@example.org", "userCredential": "credential-1",
        "scenarioMetadata": "scenario-1", "testMetadata": "test-meta",
        "ipv4Address": "203.0.113.7", "ipv6Address": "2001:db8::7", "testType": "browse",
        "dontSendResult": true
    })"));
}

// Compared with the browse body, mobileApn is gone and maxResolution, streamFetchModes and
// streamModes are added; testType and dontSendResult differ because the inputs differ. No provider
// or code appears, as this configuration sets neither.
TEST(TestRequestBuilders, StreamConfigDiffersFromBrowseConfigOnlyWhereStated) {
    auto config = browse_config();
    config.type.fix(TestType::Streaming);
    // The largest value sits in the middle, so taking the first or last entry instead of the
    // maximum 1080 would fail.
    config.stream.resolutions.fix({720, 1080, 360});
    const auto request = builders::make_stream_config_request(filled_engine_data(), config, false);
    ASSERT_TRUE(request) << request.error();
    EXPECT_EQ(body_of(*request), json::parse(R"({
        "appPlatform": "desktop", "appVersion": "5.2.0", "hwBrand": "Brand", "hwModel": "Model",
        "networkType": "wifi", "networkMode": "", "uuid": "uuid-1",
        "userIdentity": "user@example.org", "userCredential": "credential-1",
        "scenarioMetadata": "scenario-1", "testMetadata": "test-meta",
        "ipv4Address": "203.0.113.7", "ipv6Address": "2001:db8::7", "testType": "streaming",
        "dontSendResult": false, "maxResolution": 1080,
        "streamFetchModes": ["legacy", "browser"], "streamModes": ["player", "browser"]
    })"));
}

// Availability and presence are separate conditions: the IPv4 entry stays but is marked
// unavailable, the IPv6 entry is removed. In both situations the key must be absent from the body;
// contains() would also find a key sent as null.
TEST(TestRequestBuilders, ConfigRequestsSendOnlyUsableAddresses) {
    struct Case {
        const char* name;
        bool v4_available;
        bool v6_present;
        std::optional<const char*> ipv4;
        std::optional<const char*> ipv6;
    };
    const Case cases[] = {
        {"v4 unavailable", false, true, std::nullopt, "2001:db8::7"},
        {"v6 missing", true, false, "203.0.113.7", std::nullopt},
        {"neither", false, false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = filled_engine_data();
        data.network.ipV4->available = c.v4_available;
        if (!c.v6_present) {
            data.network.ipV6.reset();
        }
        const auto browse = builders::make_browse_config_request(data, browse_config(), false);
        const auto stream = builders::make_stream_config_request(data, browse_config(), false);
        ASSERT_TRUE(browse && stream);
        for (const auto& body : {body_of(*browse), body_of(*stream)}) {
            EXPECT_EQ(body.contains("ipv4Address"), c.ipv4.has_value());
            EXPECT_EQ(body.contains("ipv6Address"), c.ipv6.has_value());
            if (c.ipv4) {
                EXPECT_EQ(body["ipv4Address"], *c.ipv4);
            }
            if (c.ipv6) {
                EXPECT_EQ(body["ipv6Address"], *c.ipv6);
            }
        }
    }
}

TEST(TestRequestBuilders, ConfigRequestsMapTestTypeAndNetworkType) {
    // Plain numbers are cast to TestType, so the table ties the numeric values to the words as
    // well: renumbering the enumeration, say swapping 1 and 2, would fail although the enumerators
    // kept their names.
    const std::pair<std::int32_t, const char*> types[] = {
        {1, "speedDownload"},   {2, "speedUpload"}, {3, "speedLatency"}, {4, "speed"},
        {5, "browse"},          {6, "streaming"},   {7, "full"},         {8, "speedDownloadFile"},
        {9, "speedUploadFile"},
    };
    for (const auto& [type, word] : types) {
        auto config = browse_config();
        config.type.value = static_cast<TestType>(type);
        const auto browse = builders::make_browse_config_request(filled_engine_data(), config, 0);
        const auto stream = builders::make_stream_config_request(filled_engine_data(), config, 0);
        ASSERT_TRUE(browse && stream) << type;
        EXPECT_EQ(body_of(*browse)["testType"], word);
        EXPECT_EQ(body_of(*stream)["testType"], word);
    }

    // Mobile is the one entry here with a word of its own; None and Other fall back to ethernet.
    // The wifi word is covered by the whole-body tests above, whose engine data is sent as wifi.
    const std::pair<zelto::NetworkInterfaceType, const char*> networks[] = {
        {zelto::NetworkInterfaceType::None, "ethernet"},
        {zelto::NetworkInterfaceType::Mobile, "mobile"},
        {zelto::NetworkInterfaceType::Ethernet, "ethernet"},
        {zelto::NetworkInterfaceType::Other, "ethernet"},
    };
    for (const auto& [network, word] : networks) {
        auto data = filled_engine_data();
        data.network.type = network;
        const auto browse = builders::make_browse_config_request(data, browse_config(), false);
        const auto stream = builders::make_stream_config_request(data, browse_config(), false);
        ASSERT_TRUE(browse && stream);
        EXPECT_EQ(body_of(*browse)["networkType"], word);
        EXPECT_EQ(body_of(*stream)["networkType"], word);
    }
}

TEST(TestRequestBuilders, ConfigRequestsCheckPlatformThenTestType) {
    struct Case {
        const char* platform;
        TestType type;
        const char* error;
    };
    // The first row is wrong in both respects and must yield the platform error, which proves the
    // order of the checks. None and the cast 10, one past the nine types mapped above, are both
    // refused as test types.
    const Case cases[] = {
        {"web", TestType::None, "Invalid platform type"},
        {"web", TestType::Browse, "Invalid platform type"},
        {"desktop", TestType::None, "Invalid test type"},
        {"", static_cast<TestType>(10), "Invalid test type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        auto data = filled_engine_data();
        data.info.app.appPlatform = c.platform;
        auto config = browse_config();
        config.type.value = c.type;
        EXPECT_EQ(error_of(builders::make_browse_config_request(data, config, false)), c.error);
        EXPECT_EQ(error_of(builders::make_stream_config_request(data, config, false)), c.error);
    }
}

// A provider is sent when it is not automatic and has a word, a code when it is not automatic; the
// two are decided independently.
TEST(TestRequestBuilders, StreamConfigSendsOnlyWhatTheHostFixed) {
    struct Case {
        const char* name;
        bool provider_auto;
        std::int32_t provider;
        bool code_auto;
        std::optional<const char*> provider_word;
        bool code_sent;
    };
    // 4500, 4501 and 4502 map to none, url and youtube. 4503 has no word, so the key is left out
    // while the request still succeeds and still carries the code; the last row has the reverse, a
    // provider without a code.
    const Case cases[] = {
        {"both fixed", false, 4502, false, "youtube", true},
        {"fixed url", false, 4501, false, "url", true},
        {"fixed none", false, 4500, false, "none", true},
        {"provider without word", false, 4503, false, std::nullopt, true},
        {"both automatic", true, 4502, true, std::nullopt, false},
        {"code automatic", false, 4502, true, "youtube", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = browse_config();
        config.stream.provider =
            setting(c.provider_auto, static_cast<StreamProviderType>(c.provider));
        config.stream.code = setting(c.code_auto, std::string("abc123"));
        const auto request = builders::make_stream_config_request(filled_engine_data(), config, 0);
        ASSERT_TRUE(request) << request.error();
        const auto body = body_of(*request);
        EXPECT_EQ(body.contains("provider"), c.provider_word.has_value());
        if (c.provider_word) {
            EXPECT_EQ(body["provider"], *c.provider_word);
        }
        EXPECT_EQ(body.contains("code"), c.code_sent);
        if (c.code_sent) {
            EXPECT_EQ(body["code"], "abc123");
        }
    }
}

TEST(TestRequestBuilders, StreamConfigMaxResolution) {
    // An empty list gives 0 rather than an error, and duplicates such as 480, 480 give their
    // common value.
    const std::pair<std::vector<std::uint16_t>, int> cases[] = {
        {{720, 1080, 360}, 1080}, {{}, 0}, {{2160}, 2160}, {{480, 480}, 480}};
    for (const auto& [resolutions, expected] : cases) {
        auto config = browse_config();
        config.stream.resolutions.value = resolutions;
        const auto request = builders::make_stream_config_request(filled_engine_data(), config, 0);
        ASSERT_TRUE(request);
        EXPECT_EQ(body_of(*request)["maxResolution"], expected);
    }
}

// The text is encoded from its UTF-8 bytes: é is the two bytes C3 A9, so the page's 15 bytes
// become 20 base64 characters with no padding. The manifest request names its text mpd instead of
// pageBody and has no detailed key.
TEST(TestRequestBuilders, StreamListsCarryTheDownloadedTextInBase64) {
    const auto streams = builders::make_streams_request(
        filled_engine_data(), browse_config(), StreamProviderType::Youtube, "<html>é</html>");
    ASSERT_TRUE(streams) << streams.error();
    EXPECT_EQ(body_of(*streams), json::parse(R"({
        "provider": "youtube", "pageBody": "PGh0bWw+w6k8L2h0bWw+", "appPlatform": "desktop",
        "appVersion": "5.2.0", "os": "Debian GNU/Linux", "osVersion": "12", "detailed": true,
        "scenarioMetadata": "scenario-1", "testMetadata": "test-meta"
    })"));

    const auto manifest = builders::make_streams_mpd_request(filled_engine_data(), browse_config(),
                                                             StreamProviderType::Url, "<MPD/>");
    ASSERT_TRUE(manifest) << manifest.error();
    EXPECT_EQ(body_of(*manifest), json::parse(R"({
        "provider": "url", "mpd": "PE1QRC8+", "appPlatform": "desktop",
        "appVersion": "5.2.0", "os": "Debian GNU/Linux", "osVersion": "12",
        "scenarioMetadata": "scenario-1", "testMetadata": "test-meta"
    })"));

    // StreamProviderType::None is a valid provider for a list and is sent as none, not treated as
    // missing.
    const auto empty = builders::make_streams_request(filled_engine_data(), browse_config(),
                                                      StreamProviderType::None, "");
    ASSERT_TRUE(empty);
    EXPECT_EQ(body_of(*empty)["pageBody"], "");
    EXPECT_EQ(body_of(*empty)["provider"], "none");
}

// The stream list builders refuse a provider without a word, while make_stream_config_request just
// leaves it out: 4503 is an error here and no error there.
TEST(TestRequestBuilders, StreamListsCheckPlatformThenProvider) {
    struct Case {
        const char* platform;
        std::int32_t provider;
        const char* error;
    };
    // The first row has a bad platform and a bad provider at once and must give the platform
    // error. The provider error carries the number, so 4503 and 0 give different texts.
    const Case cases[] = {
        {"web", 4503, "Invalid platform type"},
        {"desktop", 4503, "invalid provider 4503"},
        {"", 0, "invalid provider 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        auto data = filled_engine_data();
        data.info.app.appPlatform = c.platform;
        const auto provider = static_cast<StreamProviderType>(c.provider);
        EXPECT_EQ(error_of(builders::make_streams_request(data, browse_config(), provider, "p")),
                  c.error);
        EXPECT_EQ(
            error_of(builders::make_streams_mpd_request(data, browse_config(), provider, "m")),
            c.error);
    }
}

}  // namespace
