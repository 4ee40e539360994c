/*
 * Checks both ends of the exchange with a measurement server: what a task sends to identify
 * itself, and what is read from the reply. A TaskConfig feeds build_user_agent(),
 * build_request_headers() and build_task_url(); parseServerReply() turns response headers into a
 * Headers record whose absent parts stay empty. Both sides share the eight-character ConnectionId,
 * which make_connection_id() draws and to_text() prints.
 */
#include "engine/tests/speed/transfer/request_identity.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/tests/speed/transfer/connection_id.h"
#include "engine/tests/speed/transfer/server_reply.h"

namespace {

using namespace test_manager::common;

// The values are distinct so that each can be recognised in the built text: thread index 5 returns
// as th=5 and the identifier as aBc123xZ.
TaskConfig sample_config() {
    TaskConfig config;
    config.url = *network::Url::parse("http://127.0.0.1:8080/speed/download");
    config.connection_id = ConnectionId{'a', 'B', 'c', '1', '2', '3', 'x', 'Z'};
    config.thread_index = 5;
    config.app_platform = "desktop";
    config.app_id = "zelto.desktop";
    config.app_version = "2.1.0";
    config.engine_version = "4.15.11.1";
    return config;
}

TEST(RequestIdentity, UserAgentNamesPlatformKindAppAndEngine) {
    const TaskConfig config = sample_config();
    struct Case {
        const char* kind;
        const char* expected;
    };
    // Only the kind differs between the cases; platform, app and engine come from the same config.
    for (const Case& c : {
             Case{"Download",
                  "zelto-desktop-Download-Test/App:zelto.desktop-2.1.0/Engine:4.15.11.1"},
             Case{"Upload", "zelto-desktop-Upload-Test/App:zelto.desktop-2.1.0/Engine:4.15.11.1"},
             Case{"Latency", "zelto-desktop-Latency-Test/App:zelto.desktop-2.1.0/Engine:4.15.11.1"},
         }) {
        EXPECT_EQ(build_user_agent(config, c.kind), c.expected) << c.kind;
    }
}

TEST(RequestIdentity, HeadersCarryConnectionIdentifierAndAgent) {
    const auto headers = build_request_headers(sample_config(), "close", "Download");
    ASSERT_EQ(headers.size(), 3U);
    EXPECT_EQ(headers.at("connection"), "close");
    EXPECT_EQ(headers.at("ZELTO-CONNECTION-ID"), "aBc123xZ");
    EXPECT_EQ(headers.at("User-Agent"),
              "zelto-desktop-Download-Test/App:zelto.desktop-2.1.0/Engine:4.15.11.1");
}

// The suffix starts with a question mark even when the URL already has a query. The path still
// ends at the first one, so /dl is unchanged.
TEST(RequestIdentity, TaskUrlAppendsThreadAndTimeEvenBehindAQuery) {
    TaskConfig config = sample_config();
    auto url = build_task_url(config, 1700000000);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->text(), "http://127.0.0.1:8080/speed/download?th=5&r=1700000000");

    // Only the URL is replaced, so the thread index remains 5 while the time becomes 7.
    config.url = *network::Url::parse("http://host/dl?size=10");
    url = build_task_url(config, 7);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->text(), "http://host/dl?size=10?th=5&r=7");
    EXPECT_EQ(url->path(), "/dl");
}

TEST(ConnectionIdentifier, EightCharactersOfTheAlphabetAndVaried) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const ConnectionId id = make_connection_id();
        for (const char c : id) {
            EXPECT_NE(kIdAlphabet.find(c), std::string_view::npos) << c;
        }
        // The set drops repeats, so its size is the number of different identifiers.
        seen.emplace(to_text(id));
    }
    // Random draws may repeat, so the bound tolerates up to nine repeats in 200 instead of
    // demanding none.
    EXPECT_GT(seen.size(), 190U);
}

// An unset length and a length of 0 are different results: signs, spaces, letters and an empty
// value leave it unset, while too many digits read as 0. The largest 64-bit value,
// 18446744073709551615, is still read exactly.
TEST(ServerReply, ContentLengthIsReadOnlyFromPlainDigits) {
    struct Case {
        const char* value;
        std::optional<std::uint64_t> expected;
    };
    for (const Case& c : {
             Case{"0", 0},
             Case{"2048", 2048},
             Case{"18446744073709551615", 18446744073709551615ULL},
             Case{"123456789012345678901", 0},  // 21 digits: overflow reads as 0
             Case{"", std::nullopt},
             Case{"+5", std::nullopt},
             Case{"-5", std::nullopt},
             Case{" 5", std::nullopt},
             Case{"5 ", std::nullopt},
             Case{"5a", std::nullopt},
         }) {
        network::http::ResponseHeaders headers{{"Content-Length", c.value}};
        EXPECT_EQ(parseServerReply(headers).content_length, c.expected) << '"' << c.value << '"';
    }
}

TEST(ServerReply, IdentifierNeedsExactlyEightBytesUnderAnyCase) {
    struct Case {
        const char* name;
        const char* value;
        bool found;
    };
    // Seven and nine characters are both refused: a longer value is not cut to eight, nor a
    // shorter one padded. The header name matches in mixed, upper and lower case.
    for (const Case& c : {
             Case{"zelto-Connection-ID", "abcdEFGH", true},
             Case{"ZELTO-CONNECTION-ID", "abcdEFGH", true},
             Case{"zelto-connection-id", "abcdEFG", false},
             Case{"zelto-connection-id", "abcdEFGHI", false},
         }) {
        network::http::ResponseHeaders headers{{c.name, c.value}};
        const Headers reply = parseServerReply(headers);
        EXPECT_EQ(reply.connection_id.has_value(), c.found) << c.name << ' ' << c.value;
        if (c.found) {
            EXPECT_EQ(to_text(*reply.connection_id), c.value);
        }
    }
}

TEST(ServerReply, ServerAndIdentifierAreTakenAsGivenAndAbsentOnesStayEmpty) {
    network::http::ResponseHeaders headers{{"server", "measure/1"},
                                           {"ZeltoServer-Identifier", "fra-3"}};
    Headers reply = parseServerReply(headers);
    EXPECT_EQ(reply.server, "measure/1");
    EXPECT_EQ(reply.server_identifier, "fra-3");
    EXPECT_FALSE(reply.content_length);

    // No headers at all must give the same record as a default one, so nothing is left over from
    // the reply before.
    reply = parseServerReply({});
    EXPECT_EQ(reply, Headers{});
}

}  // namespace
