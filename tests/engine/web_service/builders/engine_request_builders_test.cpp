// The requests the engine sends on its own behalf: hello, netInfo and both
// forms of getPoolList, field by field from filled engine data.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "builder_fixture.h"
#include "engine/web_service/builders/hello_builder.h"
#include "engine/web_service/builders/net_info_builder.h"
#include "engine/web_service/builders/pool_list_builder.h"

namespace {

namespace builders = web_service::builders;
using builder_test::body_of;
using builder_test::error_of;
using builder_test::filled_engine_data;
using nlohmann::json;
using zelto::NetworkInterfaceType;
using zelto::ProtocolType;

// The whole body is compared, so an extra key fails the test as much as a wrong value. The
// operating system and its version are filled in the engine data but are not part of this request.
TEST(EngineRequestBuilders, HelloCarriesDeviceAppAndUser) {
    const auto request = builders::make_hello_request(filled_engine_data());
    ASSERT_TRUE(request) << request.error();
    EXPECT_EQ(body_of(*request), json::parse(R"({
        "platform": "desktop", "hwBrand": "Brand", "hwModel": "Model", "version": "5.2.0",
        "uuid": "uuid-1", "userIdentity": "user@example.org", "userCredential": "credential-1"
    })"));
}

// The engine data sets nothing for mcc, mnc or simOperator; their keys must still be sent, with
// zeros and an empty string.
TEST(EngineRequestBuilders, NetInfoCarriesPlatformAndNetworkType) {
    const auto request = builders::make_net_info_request(filled_engine_data());
    ASSERT_TRUE(request) << request.error();
    EXPECT_EQ(body_of(*request), json::parse(R"({
        "platform": "desktop", "mcc": 0, "mnc": 0, "simOperator": "", "networkType": "wifi"
    })"));
}

// Only Wifi and Mobile have words of their own besides Ethernet; None and Other are sent as
// ethernet and do not fail the request.
TEST(EngineRequestBuilders, NetInfoNetworkTypeFallsBackToEthernet) {
    const std::pair<NetworkInterfaceType, const char*> cases[] = {
        {NetworkInterfaceType::None, "ethernet"},  {NetworkInterfaceType::Wifi, "wifi"},
        {NetworkInterfaceType::Mobile, "mobile"},  {NetworkInterfaceType::Ethernet, "ethernet"},
        {NetworkInterfaceType::Other, "ethernet"},
    };
    for (const auto& [type, word] : cases) {
        auto data = filled_engine_data();
        data.network.type = type;
        const auto request = builders::make_net_info_request(data);
        ASSERT_TRUE(request);
        EXPECT_EQ(body_of(*request)["networkType"], word) << static_cast<int>(type);
    }
}

TEST(EngineRequestBuilders, PlatformTextDecidesOrFailsEveryEngineRequest) {
    struct Case {
        const char* platform;
        std::optional<const char*> word;  // none: "Invalid platform type"
    };
    // The match is exact and case-sensitive, so "Desktop" fails where "desktop" passes. An empty
    // text is not an error: it counts as desktop.
    const Case cases[] = {{"", "desktop"},
                          {"desktop", "desktop"},
                          {"qt", "qt"},
                          {"web", std::nullopt},
                          {"Desktop", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        auto data = filled_engine_data();
        data.info.app.appPlatform = c.platform;
        const auto hello = builders::make_hello_request(data);
        const auto net_info = builders::make_net_info_request(data);
        const auto pools = builders::make_pool_list_request(data, std::nullopt, true);
        // This request has two faults, since ProtocolType::None is refused on its own as well. The
        // error it returns shows which check comes first.
        const auto pools_by_id = builders::make_pool_list_request(data, ProtocolType::None,
                                                                  std::vector<std::uint32_t>{1});
        if (!c.word) {
            EXPECT_EQ(error_of(hello), "Invalid platform type");
            EXPECT_EQ(error_of(net_info), "Invalid platform type");
            EXPECT_EQ(error_of(pools), "Invalid platform type");
            // The platform is checked before the protocol.
            EXPECT_EQ(error_of(pools_by_id), "Invalid platform type");
            continue;
        }
        // The request by ids is left out here: once the platform is accepted, its protocol still
        // makes it fail.
        ASSERT_TRUE(hello && net_info && pools);
        EXPECT_EQ(body_of(*hello)["platform"], *c.word);
        EXPECT_EQ(body_of(*net_info)["platform"], *c.word);
        // The pool list sends the platform under appPlatform, whereas hello and netInfo use the
        // key platform.
        EXPECT_EQ(body_of(*pools)["appPlatform"], *c.word);
    }
}

TEST(EngineRequestBuilders, PoolListCarriesFamiliesPortsAndUser) {
    const auto request =
        builders::make_pool_list_request(filled_engine_data(), ProtocolType::Https, true);
    ASSERT_TRUE(request) << request.error();
    // Ports travel as strings. Both families are reported as usable, yet only the IPv4 ports 80
    // and 443 are listed; the IPv6 port 8080 is not added to them.
    EXPECT_EQ(body_of(*request), json::parse(R"({
        "appPlatform": "desktop", "IPv4": true, "IPv6": true, "testMode": "https",
        "availableTcpPorts": ["80", "443"], "uuid": "uuid-1", "userIdentity": "user@example.org",
        "userCredential": "credential-1", "idsOnly": true
    })"));
}

// IPv4 is tried first, then IPv6, and the ports of just one family are sent. A record marked
// unavailable counts the same as no record; with neither family usable the port list is empty, and
// the request is still built.
TEST(EngineRequestBuilders, PoolListPortsComeFromTheFirstUsableFamily) {
    struct Case {
        const char* name;
        std::optional<bool> v4_available;  // none: no IPv4 record
        std::optional<bool> v6_available;
        json expected;  // "IPv4", "IPv6", "availableTcpPorts"
    };
    // A braced list whose elements are all pairs starting with a string becomes a JSON object,
    // while a plain list of strings becomes an array. The empty port list is spelled json::array()
    // because empty braces would give null.
    const Case cases[] = {
        {"both", true, true, {{"IPv4", true}, {"IPv6", true}, {"ports", {"80", "443"}}}},
        {"v4 unavailable", false, true, {{"IPv4", false}, {"IPv6", true}, {"ports", {"8080"}}}},
        {"v4 missing", std::nullopt, true, {{"IPv4", false}, {"IPv6", true}, {"ports", {"8080"}}}},
        {"v6 unavailable",
         true,
         false,
         {{"IPv4", true}, {"IPv6", false}, {"ports", {"80", "443"}}}},
        {"neither",
         false,
         std::nullopt,
         {{"IPv4", false}, {"IPv6", false}, {"ports", json::array()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = filled_engine_data();
        if (c.v4_available) {
            // The record keeps its address and ports, so an unavailable IPv4 still holds 80 and
            // 443. The builder has to look at the flag, not at whether there are ports.
            data.network.ipV4->available = *c.v4_available;
        } else {
            data.network.ipV4.reset();
        }
        if (c.v6_available) {
            data.network.ipV6->available = *c.v6_available;
        } else {
            data.network.ipV6.reset();
        }
        const auto request = builders::make_pool_list_request(data, std::nullopt, true);
        ASSERT_TRUE(request);
        const auto body = body_of(*request);
        EXPECT_EQ(body["IPv4"], c.expected["IPv4"]);
        EXPECT_EQ(body["IPv6"], c.expected["IPv6"]);
        EXPECT_EQ(body["availableTcpPorts"], c.expected["ports"]);
    }
}

TEST(EngineRequestBuilders, PoolListProtocolIsOptionalButMustHaveAWord) {
    struct Case {
        // Plain numbers let the table go one step past each end of the accepted range: 4001 to
        // 4004 have words, 4000 and 4005 do not.
        std::optional<std::int32_t> protocol;
        std::optional<const char*> test_mode;  // absent key when none
        bool fails;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, false},
        {4001, "ws", false},
        {4002, "wss", false},
        {4003, "http", false},
        {4004, "https", false},
        {4000, std::nullopt, true},
        {4005, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol.value_or(-1));
        std::optional<ProtocolType> protocol;
        if (c.protocol) {
            protocol = static_cast<ProtocolType>(*c.protocol);
        }
        const auto request = builders::make_pool_list_request(filled_engine_data(), protocol, true);
        if (c.fails) {
            EXPECT_EQ(error_of(request), "Invalid protocol type");
            continue;
        }
        ASSERT_TRUE(request);
        const auto body = body_of(*request);
        if (c.test_mode) {
            EXPECT_EQ(body["testMode"], *c.test_mode);
        } else {
            // With no protocol the key is left out, not sent as null. The body is const, and
            // operator[] on a const json requires the key to exist, so absence has to be tested
            // with contains().
            EXPECT_FALSE(body.contains("testMode"));
        }
    }
}

TEST(EngineRequestBuilders, PoolListByIdsSendsTheIdsAndNotIdsOnly) {
    // The type of the third argument selects the form of the request: a bool sets idsOnly, a
    // vector gives the pool ids. The ids are out of order on purpose of the check below, which
    // expects them as given, unsorted.
    const auto request = builders::make_pool_list_request(filled_engine_data(), std::nullopt,
                                                          std::vector<std::uint32_t>{7, 3, 12});
    ASSERT_TRUE(request) << request.error();
    const auto body = body_of(*request);
    // The key is still sent, with the value false.
    EXPECT_EQ(body["idsOnly"], false);
    EXPECT_EQ(body["poolIds"], json::array({7, 3, 12}));

    const auto ids_only =
        builders::make_pool_list_request(filled_engine_data(), std::nullopt, true);
    ASSERT_TRUE(ids_only);
    EXPECT_FALSE(body_of(*ids_only).contains("poolIds"));

    // The form by ids checks the protocol too. ProtocolType::None is not the same as no protocol:
    // std::nullopt omits testMode, while None fails the request.
    const auto refused = builders::make_pool_list_request(filled_engine_data(), ProtocolType::None,
                                                          std::vector<std::uint32_t>{7});
    EXPECT_EQ(error_of(refused), "Invalid protocol type");
}

}  // namespace
