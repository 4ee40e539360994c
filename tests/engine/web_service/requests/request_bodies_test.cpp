// The bodies of the nine configuration and identity requests, as the web
// service receives them: one golden text per record with every member set and
// one for the default record (which shows the plain members), each read back
// into an equal record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/web_service/requests/authentication_request.h"
#include "engine/web_service/requests/get_browse_config_request.h"
#include "engine/web_service/requests/get_pool_list_request.h"
#include "engine/web_service/requests/get_servers_request.h"
#include "engine/web_service/requests/get_stream_config_request.h"
#include "engine/web_service/requests/get_streams_mpd_request.h"
#include "engine/web_service/requests/get_streams_request.h"
#include "engine/web_service/requests/hello_request.h"
#include "engine/web_service/requests/net_info_request.h"
#include "message_text.h"

namespace {

namespace ws = web_service;
using request_test::body_text;
using request_test::read_back;

// One row of the table behind the test. The requests have unrelated types, so body_case hides the
// type in two closures, and rows for different records can share one vector and one loop. The
// full_ functions supply the records, body_cases pairs each with its expected text, and the test
// at the end writes a body, compares it and reads it back.
struct BodyCase {
    std::string name;
    // Builds the body afresh from the closure's own copy of the record, so it can run after the
    // record passed to body_case is gone.
    std::function<std::string()> write;
    // Takes the text to read as an argument, so the test can hand it what write() produced instead
    // of the golden text.
    std::function<bool(const std::string&)> reads_back_equal;
    // A view, not a copy: it must point at a string literal, which lives as long as the program. A
    // view of a temporary std::string would dangle once body_cases returns.
    std::string_view golden;
};

// Record is deduced from the argument, and this is the last place where the type is known. It
// needs a to_json, a from_json and an operator==; a record lacking one of them fails to compile
// here.
template <class Record>
BodyCase body_case(std::string name, Record record, std::string_view golden) {
    // Both closures capture the record by value, because the parameter ends with this call. Moving
    // it into the first would leave the second comparing against an emptied record. read_back
    // needs Record spelled out, since it appears only in its return type.
    return {std::move(name), [record] { return body_text(record); },
            [record](const std::string& text) { return read_back<Record>(text) == record; },
            golden};
}

// appPlatform is free text in this request, not the Platform enum the other records use. sc is
// empty and still appears in the body as "sc":"", just as the default record writes its members as
// empty strings.
ws::authentication::Request full_authentication() {
    return {.appService = "engine",
            .userIdentity = "alice",
            .userCredential = "s3cret",
            .appPlatform = "Linux desktop",
            .appVersion = "2.1.0",
            .hwBrand = "Acme",
            .hwModel = "X1",
            .uuid = "u-1",
            .packageName = "app.zelto",
            .sc = "",
            .engineVersion = "5.0.1",
            .os = "Debian GNU/Linux",
            .osVersion = "12",
            .osType = "linux",
            .cpuArch = "x86_64"};
}

// The default body holds just platform and version, so this record is what shows the names and
// forms of the other members. They are written once they hold a value.
ws::hello::Request full_hello() {
    return {.platform = ws::Platform::Desktop,
            .hwBrand = "Acme",
            .hwModel = "X1",
            .mcc = 208,
            .mnc = 15,
            .apn = "internet",
            .simOperator = "Op",
            .hniVersion = 7,
            .version = "2.1.0",
            .currentUrl = "https://a.example/",
            .uuid = "u-1",
            .userIdentity = "alice",
            .userCredential = "s3cret",
            .forceIp = "4",
            .sandbox = true};
}

// mcc is signed, and -1 has to reach the body as -1. Unlike in the hello request, mcc, mnc and
// simOperator are written even in the default record, as 0, 0 and an empty string. Both
// coordinates are exact in binary, so their text is short and stable.
ws::net_info::Request full_net_info() {
    return {.platform = ws::Platform::Android,
            .mcc = -1,
            .mnc = 2,
            .simOperator = "Op",
            .forceIp = "6",
            .locationLat = 48.5,
            .locationLng = -2.25,
            .networkType = ws::NetworkType::Wifi};
}

// IPv4 is set to false and must be written: the default body has no IPv4 key, so false and unset
// are different messages. In the golden text both IP keys come before appPlatform, because keys
// sort by byte and capitals precede small letters. Ports travel as strings, pool ids as numbers,
// and 4000000000 shows that the ids are unsigned.
ws::get_pool_list::Request full_pool_list() {
    return {.appPlatform = ws::Platform::Qt,
            .IPv4 = false,
            .IPv6 = true,
            .testMode = ws::Protocol::Https,
            .availableTcpPorts = std::vector<std::string>{"80", "443"},
            .uuid = "u-1",
            .userIdentity = "alice",
            .userCredential = "s3cret",
            .idsOnly = true,
            .poolIds = std::vector<std::uint32_t>{3, 4000000000u}};
}

// networkMode is set to an empty string and appears as "networkMode":"", while the default record
// omits the key; what counts is whether the member is set, not whether it has text. testMetadata
// is itself JSON, so its quotes arrive escaped inside a string instead of as a nested object.
ws::get_servers::Request full_servers() {
    return {.aal1ShortEn = "IDF",
            .poolId = 42,
            .forceIp = "4",
            .testMode = ws::Protocol::Ws,
            .availableTcpPorts = std::vector<std::string>{"8080"},
            .appPlatform = ws::Platform::Desktop,
            .appVersion = "2.1.0",
            .hwBrand = "Acme",
            .hwModel = "X1",
            .networkType = ws::NetworkType::Ethernet,
            .networkMode = "",
            .uuid = "u-1",
            .userIdentity = "alice",
            .userCredential = "s3cret",
            .locationLat = 0.5,
            .locationLng = 1.5,
            .fileSize = 10485760,
            .fileType = "dat",
            .testType = ws::TestType::SpeedDownloadFile,
            .cpuCores = 8,
            .scenarioMetadata = "scenario",
            .testMetadata = "{\"k\":1}",
            .ipv4Address = "192.0.2.1",
            .ipv6Address = "2001:db8::1",
            .dontSendResult = true};
}

// dontSendResult is false and still written, although the default body lacks it; in getServers the
// same name is written even by default. The reverse holds for networkType, which this request
// writes as "mobile" when nobody sets it and getServers leaves out. The records look alike, but
// which members are optional differs from one to the next.
ws::get_browse_config::Request full_browse_config() {
    return {.forceIp = "4",
            .appPlatform = ws::Platform::WebHtml5,
            .appVersion = "2.1.0",
            .hwBrand = "Acme",
            .hwModel = "X1",
            .mobileSimMcc = -3,
            .mobileSimMnc = 1,
            .mobileApn = "apn",
            .mobileSimOperator = "Op",
            .networkType = ws::NetworkType::Mobile,
            .networkMode = "lte",
            .uuid = "u-1",
            .userIdentity = "alice",
            .userCredential = "s3cret",
            .scenarioMetadata = "scenario",
            .testMetadata = "test",
            .ipv4Address = "192.0.2.1",
            .ipv6Address = "2001:db8::1",
            .testType = ws::TestType::Browse,
            .dontSendResult = false};
}

// The mode lists are plain lists here, so the default body shows them as [] where the pool list
// request omits its own. Their order is kept: "legacy" stays before "browser", since only object
// keys are sorted. 65535 is the largest value sixteen unsigned bits hold.
ws::get_stream_config::Request full_stream_config() {
    return {.forceIp = "6",
            .appPlatform = ws::Platform::Ios,
            .appVersion = "2.1.0",
            .hwBrand = "Acme",
            .hwModel = "X1",
            .mobileSimMcc = 208,
            .mobileSimMnc = 65535,
            .mobileApn = "apn",
            .mobileSimOperator = "Op",
            .networkType = ws::NetworkType::Other,
            .networkMode = "5g",
            .uuid = "u-1",
            .userIdentity = "alice",
            .userCredential = "s3cret",
            .provider = ws::StreamProvider::Youtube,
            .code = "abc",
            .maxResolution = 1080,
            .scenarioMetadata = "scenario",
            .testMetadata = "test",
            .ipv4Address = "192.0.2.1",
            .ipv6Address = "2001:db8::1",
            .testType = ws::TestType::Streaming,
            .dontSendResult = true,
            .streamFetchModes = {ws::StreamFetchMode::Legacy, ws::StreamFetchMode::Browser},
            .streamModes = {ws::StreamMode::Player, ws::StreamMode::Browser}};
}

ws::get_streams::Request full_streams() {
    return {.provider = ws::StreamProvider::Url,
            .pageBody = "<p>caf\xc3\xa9 \"quoted\"</p>",
            .appPlatform = ws::Platform::Desktop,
            .appVersion = "2.1.0",
            .os = "Debian GNU/Linux",
            .osVersion = "12",
            .detailed = false,
            .scenarioMetadata = "scenario",
            .testMetadata = "test"};
}

// The manifest is XML text and goes out unchanged, as the JSON writer does not escape angle
// brackets or the slash. The default record writes provider as "none" instead of dropping it.
ws::get_streams_mpd::Request full_streams_mpd() {
    return {.provider = ws::StreamProvider::Youtube,
            .mpd = "<MPD/>",
            .appPlatform = ws::Platform::Desktop,
            .appVersion = "2.1.0",
            .os = "Debian GNU/Linux",
            .osVersion = "12",
            .scenarioMetadata = "scenario",
            .testMetadata = "test"};
}

// emplace() without arguments sets an optional to an empty list. The body then has
// "availableTcpPorts":[], whereas the default record has no such key, and reading back must keep
// the two apart because an empty list and an unset one do not compare equal.
ws::get_pool_list::Request pool_list_with_empty_lists() {
    ws::get_pool_list::Request request;
    request.appPlatform = ws::Platform::Desktop;
    request.availableTcpPorts.emplace();
    request.poolIds.emplace();
    return request;
}

// A full record fixes the name and form of its members, and the default one shows which are
// written without being set. A new member therefore belongs in the full_ function and in the
// golden text, and in the default text too if it is not optional.
std::vector<BodyCase> body_cases() {
    // Golden keys stand in byte order because the JSON object keeps its keys sorted, whatever
    // order the writers use. Adjacent literals join into one string, so the line breaks add
    // nothing to the text. The getStreams body uses ordinary literals, since a raw string would
    // keep \xc3\xa9 as eight characters instead of two bytes.
    return {
        body_case("authentication, full", full_authentication(),
                  R"({"appPlatform":"Linux desktop","appService":"engine","appVersion":"2.1.0",)"
                  R"("cpuArch":"x86_64","engineVersion":"5.0.1","hwBrand":"Acme","hwModel":"X1",)"
                  R"("os":"Debian GNU/Linux","osType":"linux","osVersion":"12",)"
                  R"("packageName":"app.zelto","sc":"","userCredential":"s3cret",)"
                  R"("userIdentity":"alice","uuid":"u-1"})"),
        body_case("authentication, default", ws::authentication::Request{},
                  R"({"appPlatform":"","appService":"","appVersion":"","cpuArch":"",)"
                  R"("engineVersion":"","hwBrand":"","hwModel":"","os":"","osType":"",)"
                  R"("osVersion":"","packageName":"","sc":"","userCredential":"",)"
                  R"("userIdentity":"","uuid":""})"),
        body_case("hello, full", full_hello(),
                  R"({"apn":"internet","currentUrl":"https://a.example/","forceIp":"4",)"
                  R"("hniVersion":7,"hwBrand":"Acme","hwModel":"X1","mcc":208,"mnc":15,)"
                  R"("platform":"desktop","sandbox":true,"simOperator":"Op",)"
                  R"("userCredential":"s3cret","userIdentity":"alice","uuid":"u-1",)"
                  R"("version":"2.1.0"})"),
        body_case("hello, default", ws::hello::Request{}, R"({"platform":"ios","version":""})"),
        body_case("netInfo, full", full_net_info(),
                  R"({"forceIp":"6","locationLat":48.5,"locationLng":-2.25,"mcc":-1,"mnc":2,)"
                  R"("networkType":"wifi","platform":"android","simOperator":"Op"})"),
        body_case("netInfo, default", ws::net_info::Request{},
                  R"({"mcc":0,"mnc":0,"platform":"ios","simOperator":""})"),
        body_case("getPoolList, full", full_pool_list(),
                  R"({"IPv4":false,"IPv6":true,"appPlatform":"qt",)"
                  R"("availableTcpPorts":["80","443"],"idsOnly":true,"poolIds":[3,4000000000],)"
                  R"("testMode":"https","userCredential":"s3cret","userIdentity":"alice",)"
                  R"("uuid":"u-1"})"),
        body_case("getPoolList, default", ws::get_pool_list::Request{}, R"({"appPlatform":"ios"})"),
        body_case("getPoolList, engaged empty lists", pool_list_with_empty_lists(),
                  R"({"appPlatform":"desktop","availableTcpPorts":[],"poolIds":[]})"),
        body_case("getServers, full", full_servers(),
                  R"({"aal1ShortEn":"IDF","appPlatform":"desktop","appVersion":"2.1.0",)"
                  R"("availableTcpPorts":["8080"],"cpuCores":8,"dontSendResult":true,)"
                  R"("fileSize":10485760,"fileType":"dat","forceIp":"4","hwBrand":"Acme",)"
                  R"("hwModel":"X1","ipv4Address":"192.0.2.1","ipv6Address":"2001:db8::1",)"
                  R"("locationLat":0.5,"locationLng":1.5,"networkMode":"",)"
                  R"("networkType":"ethernet","poolId":42,"scenarioMetadata":"scenario",)"
                  R"("testMetadata":"{\"k\":1}","testMode":"ws","testType":"speedDownloadFile",)"
                  R"("userCredential":"s3cret","userIdentity":"alice","uuid":"u-1"})"),
        body_case("getServers, default", ws::get_servers::Request{},
                  R"({"aal1ShortEn":"","appPlatform":"ios","appVersion":"",)"
                  R"("dontSendResult":false,"hwBrand":"","hwModel":"","poolId":0,)"
                  R"("scenarioMetadata":"","testMetadata":"","testType":"full"})"),
        body_case("getBrowseConfig, full", full_browse_config(),
                  R"({"appPlatform":"web-html5","appVersion":"2.1.0","dontSendResult":false,)"
                  R"("forceIp":"4","hwBrand":"Acme","hwModel":"X1","ipv4Address":"192.0.2.1",)"
                  R"("ipv6Address":"2001:db8::1","mobileApn":"apn","mobileSimMcc":-3,)"
                  R"("mobileSimMnc":1,"mobileSimOperator":"Op","networkMode":"lte",)"
                  R"("networkType":"mobile","scenarioMetadata":"scenario","testMetadata":"test",)"
                  R"("testType":"browse","userCredential":"s3cret","userIdentity":"alice",)"
                  R"("uuid":"u-1"})"),
        body_case("getBrowseConfig, default", ws::get_browse_config::Request{},
                  R"({"appPlatform":"ios","appVersion":"","mobileApn":"",)"
                  R"("networkType":"mobile","testType":"full"})"),
        body_case("getStreamConfig, full", full_stream_config(),
                  R"({"appPlatform":"ios","appVersion":"2.1.0","code":"abc",)"
                  R"("dontSendResult":true,"forceIp":"6","hwBrand":"Acme","hwModel":"X1",)"
                  R"("ipv4Address":"192.0.2.1","ipv6Address":"2001:db8::1",)"
                  R"("maxResolution":1080,"mobileApn":"apn","mobileSimMcc":208,)"
                  R"("mobileSimMnc":65535,"mobileSimOperator":"Op","networkMode":"5g",)"
                  R"("networkType":"other","provider":"youtube","scenarioMetadata":"scenario",)"
                  R"("streamFetchModes":["legacy","browser"],"streamModes":["player","browser"],)"
                  R"("testMetadata":"test","testType":"streaming","userCredential":"s3cret",)"
                  R"("userIdentity":"alice","uuid":"u-1"})"),
        body_case("getStreamConfig, default", ws::get_stream_config::Request{},
                  R"({"appPlatform":"ios","appVersion":"","maxResolution":0,)"
                  R"("streamFetchModes":[],"streamModes":[],"testType":"full"})"),
        body_case("getStreams, full", full_streams(),
                  "{\"appPlatform\":\"desktop\",\"appVersion\":\"2.1.0\",\"detailed\":false,"
                  "\"os\":\"Debian GNU/Linux\",\"osVersion\":\"12\","
                  "\"pageBody\":\"<p>caf\xc3\xa9 \\\"quoted\\\"</p>\",\"provider\":\"url\","
                  "\"scenarioMetadata\":\"scenario\",\"testMetadata\":\"test\"}"),
        body_case("getStreams, default", ws::get_streams::Request{},
                  R"({"appPlatform":"ios","appVersion":"","os":"","osVersion":"",)"
                  R"("pageBody":"","provider":"none"})"),
        body_case("getStreamsMpd, full", full_streams_mpd(),
                  R"({"appPlatform":"desktop","appVersion":"2.1.0","mpd":"<MPD/>",)"
                  R"("os":"Debian GNU/Linux","osVersion":"12","provider":"youtube",)"
                  R"("scenarioMetadata":"scenario","testMetadata":"test"})"),
        body_case("getStreamsMpd, default", ws::get_streams_mpd::Request{},
                  R"({"appPlatform":"ios","appVersion":"","mpd":"","os":"","osVersion":"",)"
                  R"("provider":"none"})"),
    };
}

TEST(RequestBodiesTest, EachBodyMatchesItsGoldenTextAndReadsBack) {
    for (const auto& body : body_cases()) {
        // The trace adds the row's name to a failure message, which would otherwise give only this
        // shared line for every row.
        SCOPED_TRACE(body.name);
        // The body is written once and used for both checks. Reading back this text, not the
        // golden one, tests the reader against what the writer really sends.
        const auto text = body.write();
        // EXPECT lets the loop go on after a mismatch, so one run reports the failing rows
        // together. An exception from writing or parsing would still end the test at that row.
        EXPECT_EQ(text, body.golden);
        // This catches what the text alone cannot: a key the writer emits but the reader ignores
        // gives a matching body and an unequal record.
        EXPECT_TRUE(body.reads_back_equal(text));
    }
}

}  // namespace
