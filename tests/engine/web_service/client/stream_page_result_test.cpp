// The stream page script's result.
#include "engine/web_service/client/stream_page_result.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using web_service::get_streams::parse_page_result;

// Parses the script's text into a result with two optional members, the service's reply and a log
// text, and checks presence, carried values and failures in turn. A missing member is no failure;
// a member of the wrong type is one.
TEST(StreamPageResult, EachMemberIsReadOnItsOwn) {
    struct Case {
        const char* text;
        bool has_response;
        std::optional<std::string> js_log;
    };
    // A null member counts as absent, whereas an empty object or array still counts as a reply. A
    // top-level array has no members to find and gives a result with neither.
    const Case cases[] = {
        {R"({"jsLog":null})", false, std::nullopt},
        {R"({"getStreamsResponse":{}})", true, std::nullopt},
        {R"({"getStreamsResponse":[],"jsLog":"ready"})", true, "ready"},
        {R"({"getStreamsResponse":null,"jsLog":""})", false, ""},
        {"[]", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = parse_page_result(c.text);
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(result->getStreamsResponse.has_value(), c.has_response);
        EXPECT_EQ(result->jsLog, c.js_log);
    }
}

TEST(StreamPageResult, CarriesTheRepliesStreams) {
    const auto result = parse_page_result(
        R"({"getStreamsResponse":{"Duration":212,"DashManifestURL":"https://cdn.test/m.mpd"}})");
    ASSERT_TRUE(result) << result.error();
    ASSERT_TRUE(result->getStreamsResponse);
    EXPECT_EQ(result->getStreamsResponse->duration, 212u);
    EXPECT_EQ(result->getStreamsResponse->dashManifestUrl, "https://cdn.test/m.mpd");
}

TEST(StreamPageResult, FailuresAreTheJsonLibrarysText) {
    // The three closing braces end the object around "a", the reply and the outer object, so
    // nesting depth is the sole trouble with this text.
    const std::string deep = R"({"getStreamsResponse":{"DashManifestURL":{"a":)" +
                             std::string(200'000, '[') + std::string(200'000, ']') + "}}}";
    for (const std::string& text : {std::string(R"({"jsLog":5})"),
                                    std::string(R"({"jsLog":"a"} more)"), std::string(), deep}) {
        // Cut to 40 characters, since the deep text would put over 400,000 into a failure message.
        SCOPED_TRACE(text.substr(0, 40));
        const auto result = parse_page_result(text);
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().starts_with("[json.exception.")) << result.error();
    }
}

}  // namespace
