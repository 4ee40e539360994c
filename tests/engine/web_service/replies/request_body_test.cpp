// Request bodies: the writer's JSON plus "token", compact, or the error text.
#include "engine/web_service/replies/request_body.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace fixture {

// A request record as the request writers shape them.
struct Request {
    std::string uuid;
    std::string token;  // a writer that emits its own "token"
    int poolId = 0;
};

void to_json(nlohmann::json& target, const Request& request) {
    target["uuid"] = request.uuid;
    target["poolId"] = request.poolId;
    // An empty token adds no key, so a record without its own token leaves "token" for the wrapper
    // alone to supply.
    if (!request.token.empty()) {
        target["token"] = request.token;
    }
}

}  // namespace fixture

namespace {

namespace ws = web_service;

TEST(RequestBodyTest, TokenJoinsTheWritersMembers) {
    const fixture::Request request{.uuid = "é-1", .token = "", .poolId = 12};
    EXPECT_EQ(ws::make_request_body(ws::RequestWithToken<fixture::Request>{request, "t0k"}),
              R"({"poolId":12,"token":"t0k","uuid":"é-1"})");
    EXPECT_EQ(ws::make_request_body(request), R"({"poolId":12,"uuid":"é-1"})");

    // The writer puts "stale" under "token" first. The wrapper's "fresh" must replace it, so the
    // body holds one "token" key and never the record's own value.
    const fixture::Request with_own{.uuid = "u", .token = "stale", .poolId = 1};
    EXPECT_EQ(ws::make_request_body(ws::RequestWithToken<fixture::Request>{with_own, "fresh"}),
              R"({"poolId":1,"token":"fresh","uuid":"u"})");
}

TEST(RequestBodyTest, TextThatIsNotUtf8IsAnErrorText) {
    // Byte 0xff cannot occur in UTF-8, and the JSON library throws type_error 316 when it dumps
    // such text. The caller must get that message through error(), not as an exception.
    const fixture::Request request{.uuid = std::string("\xff\xfe"), .token = "", .poolId = 0};
    const auto body = ws::make_request_body(ws::RequestWithToken<fixture::Request>{request, "t"});
    ASSERT_FALSE(body);
    EXPECT_NE(body.error().find("[json.exception.type_error.316]"), std::string::npos);

    // 0xc3 opens a two-byte sequence that ends here, so a token alone can fail a body whose record
    // is valid.
    const fixture::Request good{.uuid = "u", .token = "", .poolId = 0};
    EXPECT_FALSE(
        ws::make_request_body(ws::RequestWithToken<fixture::Request>{good, std::string("\xc3")}));
}

}  // namespace
