/*
 * Checks the lookups that turn zelto's numeric codes, and platform names, into the web service's
 * own enums, along with stream_provider_to_code, which goes the other way. The tests walk tables
 * of inputs and expected results, where std::nullopt marks an input that must map to nothing. The
 * tables include numbers just outside the known codes and in the gaps between them, since those
 * are where a mapping done by arithmetic would go wrong.
 */
#include "engine/web_service/messages/code_maps.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace web_service;

// Lets the tables hold plain integers, including ones that are expected to match no known code.
template <class Code>
Code code(std::int32_t value) {
    return static_cast<Code>(value);
}

TEST(CodeMaps, NetworkType) {
    using zelto::NetworkInterfaceType;
    // Two expectations per code, because the two lookups disagree on one input: 2010 gives nothing
    // from network_type_from_code but Other from network_type_from_code_or_other.
    struct Case {
        std::int32_t code;
        std::optional<NetworkType> request;  // network_type_from_code
        std::optional<NetworkType> result;   // network_type_from_code_or_other
    };
    // The second lookup is no catch-all: 2000, 2004 and 0 stay std::nullopt there too, and only
    // 2010 becomes Other.
    const Case cases[] = {
        {2000, std::nullopt, std::nullopt},
        {2001, NetworkType::Wifi, NetworkType::Wifi},
        {2002, NetworkType::Mobile, NetworkType::Mobile},
        {2003, NetworkType::Ethernet, NetworkType::Ethernet},
        {2010, std::nullopt, NetworkType::Other},
        {2004, std::nullopt, std::nullopt},
        {0, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(network_type_from_code(code<NetworkInterfaceType>(c.code)), c.request) << c.code;
        EXPECT_EQ(network_type_from_code_or_other(code<NetworkInterfaceType>(c.code)), c.result)
            << c.code;
    }
}

TEST(CodeMaps, LocationType) {
    // 3004 is a gap, so subtracting 3001 does not give the enum position: User is code 3005 but
    // position 3.
    const std::pair<std::int32_t, std::optional<LocationType>> cases[] = {
        {3000, std::nullopt},      {3001, LocationType::GeoIp}, {3002, LocationType::Network},
        {3003, LocationType::Gps}, {3004, std::nullopt},        {3005, LocationType::User},
        {3006, std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(location_type_from_code(code<zelto::LocationType>(value)), expected) << value;
    }
}

TEST(CodeMaps, PlatformName) {
    // Names are matched exactly: a capital letter or a trailing space gives no platform instead of
    // the nearest one.
    const std::pair<const char*, std::optional<Platform>> cases[] = {
        {"", Platform::Desktop}, {"desktop", Platform::Desktop},    {"Desktop", std::nullopt},
        {"ios", Platform::Ios},  {"web-html5", Platform::WebHtml5}, {"desktop ", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(platform_from_name(name), expected) << '"' << name << '"';
    }
}

TEST(CodeMaps, SpeedProtocol) {
    // The codes start with Ws and Wss, while the Protocol words start with http and https, so the
    // order must be mapped case by case.
    const std::pair<std::int32_t, std::optional<Protocol>> cases[] = {
        {4000, std::nullopt},   {4001, Protocol::Ws},    {4002, Protocol::Wss},
        {4003, Protocol::Http}, {4004, Protocol::Https}, {4005, std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(speed_protocol_from_code(code<zelto::ProtocolType>(value)), expected) << value;
    }
}

TEST(CodeMaps, Status) {
    // The gap at 1009 shifts the later codes: Skip is 1008 and position 7, Aborted is 1010 and
    // position 8.
    const std::pair<std::int32_t, std::optional<Status>> cases[] = {
        {1000, std::nullopt},     {1001, Status::Ok},         {1002, Status::Cancelled},
        {1003, Status::Error},    {1004, Status::Failed},     {1005, Status::Timeout},
        {1006, Status::NetDown},  {1007, Status::NetChanged}, {1008, Status::Skip},
        {1009, std::nullopt},     {1010, Status::Aborted},    {1011, Status::FcpTimeout},
        {1012, Status::Disabled}, {1013, std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(status_from_code(code<zelto::TestStatusType>(value)), expected) << value;
    }
    // Goes from code to wire word in one step, using the named enumerator in place of a number.
    EXPECT_EQ(name_from_enum(*status_from_code(zelto::TestStatusFcpTimeout)), "FCPTimeout");
}

TEST(CodeMaps, StreamProviderBothWays) {
    const std::pair<std::int32_t, std::optional<StreamProvider>> forward[] = {
        {4500, StreamProvider::None},
        {4501, StreamProvider::Url},
        {4502, StreamProvider::Youtube},
        {4503, std::nullopt},
    };
    for (const auto& [value, expected] : forward) {
        EXPECT_EQ(stream_provider_from_code(code<zelto::StreamProviderType>(value)), expected)
            << value;
    }
    // The way back has no empty result: positions without a provider, such as 7 and -1, fall back
    // to None.
    const std::pair<std::int32_t, zelto::StreamProviderType> back[] = {
        {0, zelto::StreamProviderType::None},    {1, zelto::StreamProviderType::Url},
        {2, zelto::StreamProviderType::Youtube}, {7, zelto::StreamProviderType::None},
        {-1, zelto::StreamProviderType::None},
    };
    for (const auto& [index, expected] : back) {
        EXPECT_EQ(stream_provider_to_code(static_cast<StreamProvider>(index)), expected) << index;
    }
}

TEST(CodeMaps, TestType) {
    // Full is code 7 here but position 0 in the web service's enum, so the number must not be cast
    // across.
    const std::pair<std::int32_t, std::optional<web_service::TestType>> cases[] = {
        {0, std::nullopt},
        {1, TestType::SpeedDownload},
        {2, TestType::SpeedUpload},
        {3, TestType::SpeedLatency},
        {4, TestType::Speed},
        {5, TestType::Browse},
        {6, TestType::Streaming},
        {7, TestType::Full},
        {8, TestType::SpeedDownloadFile},
        {9, TestType::SpeedUploadFile},
        {10, std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(test_type_from_code(code<zelto::TestType>(value)), expected) << value;
    }
    EXPECT_EQ(name_from_enum(*test_type_from_code(zelto::TestType::SpeedDownloadFile)),
              "speedDownloadFile");
}

}  // namespace
