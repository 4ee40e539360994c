// Request bodies (serialized, token added, sealed) and reply bodies (opened,
// read into the service's record), and the mask of the secrets in their log
// lines. The replies are sealed by the local web service's own envelope code.
#include "engine/web_service/client/request_bodies.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/runtime/events/event_rows.h"
#include "engine/web_service/client/services.h"
#include "engine/web_service/messages/envelope.h"
#include "support/peers/web_service/envelope.h"

namespace {

using web_service::Error;

// Builds request bodies and opens them again to look at the JSON inside, feeds sealed or broken
// texts to the reply reader, and compares masked log texts as whole strings. The helper here
// undoes build_request_body with open_envelope. A step that fails is reported and then replaced by
// a fallback, so that the test goes on with JSON null after a failed opening. Failures are told
// apart by category, 1 for JSON and 2 for the envelope, and by the compact index of their event.
nlohmann::json opened(const web_service::Result<std::string>& body) {
    EXPECT_TRUE(body) << body.error();
    const auto text = web_service::open_envelope(body.value_or(""));
    EXPECT_TRUE(text) << text.error();
    return nlohmann::json::parse(text.value_or("null"));
}

// Gives 2 * depth characters: a depth of 3 is "[[[]]]", and the 200'000 used below makes 400,000
// bytes of well-formed JSON.
std::string nested_arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The plaintext need not be JSON. Broken texts are sealed properly here so that they pass the
// envelope stage and fail in the parser behind it.
std::string sealed_reply(std::string_view plaintext) {
    const auto key = zelto_test::peers::web_service::envelope_key();
    return zelto_test::peers::web_service::seal(plaintext, key.value()).value();
}

TEST(RequestBody, OnlyTheAuthenticationGoesWithoutToken) {
    web_service::authentication::Request authentication;
    authentication.userIdentity = "user-1";
    // The bare request is passed here, while the other services are wrapped in RequestWithToken;
    // the wrapper is what brings the token member.
    const auto authentication_body = opened(web_service::build_request_body(authentication));
    EXPECT_FALSE(authentication_body.contains("token"));
    EXPECT_EQ(authentication_body.value("userIdentity", ""), "user-1");

    const web_service::get_pool_list::Request pools;
    for (const std::string token : {"tok-42", ""}) {
        const auto body = opened(web_service::build_request_body(
            web_service::RequestWithToken<web_service::get_pool_list::Request>{pools, token}));
        // Has to stop the test when the member is missing: body is const, and operator[] on a
        // const json object requires the key to exist.
        ASSERT_TRUE(body.contains("token"));
        EXPECT_EQ(body["token"], token);
    }
}

TEST(RequestBody, TextThatIsNotUtf8IsASerializationErrorAndNothingIsSealed) {
    web_service::hello::Request hello;
    // The byte 0xff cannot occur in UTF-8, so the JSON library refuses to write this string and
    // throws its type_error 316, which has to come back as an error value.
    hello.version = "1.0\xff";
    const auto body = web_service::build_request_body(
        web_service::RequestWithToken<web_service::hello::Request>{hello, "tok"});
    ASSERT_FALSE(body);
    EXPECT_EQ(body.error().category, 1);
    EXPECT_EQ(body.error().code, event::compact_index(zelto::ZeltoEventNetworkWsErrorJsonEncoding));
    EXPECT_TRUE(body.error().message.starts_with("[json.exception.type_error.316]"))
        << body.error().message;
}

TEST(ResponseBody, EnvelopeAndReplyFailuresHaveTheirOwnCodes) {
    const int decryption = event::compact_index(zelto::ZeltoEventNetworkWsErrorDecryption);
    const int parsing = event::compact_index(zelto::ZeltoEventNetworkWsErrorJsonParsing);
    struct Case {
        const char* name;
        std::string body;
        int category;
        int code;
        std::string message;  // empty: any text
    };
    // The first two envelopes are written out by hand. Key id 41 is refused against 40; the second
    // has the right id, so its failure comes from "%%%", which is outside the base64 alphabet. The
    // sealed rows open correctly and fail as JSON, hence category 1 instead of 2.
    const Case cases[] = {
        {"other key id",
         R"({"data":"AAAAAAAAAAAAAAAAAAAAAA==","iv":"AAAAAAAAAAAAAAAA","keyId":41})", 2, decryption,
         "key id differ 41 40"},
        {"bad base64", R"({"data":"%%%","iv":"AAAAAAAAAAAAAAAA","keyId":40})", 2, decryption,
         "base64 encoding failed"},
        {"no envelope", "plain text", 2, decryption, ""},
        {"not an object", sealed_reply("[]"), 1, parsing, ""},
        {"text after the value", sealed_reply(R"({"DateTime":"x"} x)"), 1, parsing, ""},
        {"not JSON", sealed_reply(""), 1, parsing, ""},
        {"nested too deep", sealed_reply(R"({"DateTime":{"a":)" + nested_arrays(200'000) + "}}"), 1,
         parsing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = web_service::read_response_body<web_service::net_info::Response>(c.body);
        ASSERT_FALSE(reply);
        EXPECT_EQ(reply.error().category, c.category);
        EXPECT_EQ(reply.error().code, c.code);
        if (c.message.empty()) {
            // The wording is left open, but there has to be some text to log.
            EXPECT_FALSE(reply.error().message.empty());
        } else {
            EXPECT_EQ(reply.error().message, c.message);
        }
    }
}

TEST(ResponseBody, RepliesWithoutRequiredMembersReadFromAnyValue) {
    const auto streams =
        web_service::read_response_body<web_service::get_streams_mpd::Response>(sealed_reply("[]"));
    ASSERT_TRUE(streams) << streams.error();

    // Leniency covers absent members only: a Status that is present but names no known value still
    // fails the whole reply.
    const auto servers = web_service::read_response_body<web_service::get_servers::Response>(
        sealed_reply(R"({"Status":"NOT_A_STATUS"})"));
    ASSERT_FALSE(servers);
    EXPECT_EQ(servers.error().code,
              event::compact_index(zelto::ZeltoEventNetworkWsErrorJsonParsing));
}

TEST(MaskSecrets, HidesTokensAndCredentialsAtAnyDepth) {
    const struct {
        const char* text;
        const char* masked;
    } cases[] = {
        {R"({"token":"t-1","userCredential":"pw","userIdentity":"me"})",
         R"({"token":"***","userCredential":"***","userIdentity":"me"})"},
        {R"({"Token":"t-2","RemainingTime":60})", R"({"RemainingTime":60,"Token":"***"})"},
        {R"({"a":[{"token":{"nested":"t-3"}}]})", R"({"a":[{"token":"***"}]})"},
        {R"(["token","userCredential"])", R"(["token","userCredential"])"},
        {"token=t-4", "<9 bytes that are not JSON>"},
    };
    // The expected texts are the JSON written anew, with members sorted by name, which is why
    // RemainingTime moves ahead of Token. A masked member loses its whole value, nested objects
    // included, while array elements that merely spell a secret's name stay.
    for (const auto& c : cases) {
        EXPECT_EQ(web_service::mask_secrets(c.text), c.masked);
    }
    // Too deep to walk: not logged at all.
    const std::string deep = R"({"token":"t","a":)" + nested_arrays(200'000) + "}";
    // 17 bytes before the arrays, 400,000 bytes of brackets and the closing brace make 400018. The
    // placeholder gives away the length and nothing of the content.
    EXPECT_EQ(web_service::mask_secrets(deep), "<400018 bytes that are not JSON>");
}

}  // namespace
