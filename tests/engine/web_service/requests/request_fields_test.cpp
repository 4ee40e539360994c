// The presence rules of request members: which keys a reader requires, what a
// missing, null or unknown value does to a record that already holds values,
// and what a writer does with a value it cannot write or a target that is no
// object.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/web_service/requests/get_browse_config_request.h"
#include "engine/web_service/requests/get_servers_request.h"
#include "engine/web_service/requests/hello_request.h"
#include "engine/web_service/requests/net_info_request.h"
#include "message_text.h"

namespace {

namespace ws = web_service;
using nlohmann::json;
using request_test::body_text;
using request_test::failure_of;

json servers_body_without(const std::string& key) {
    json body;
    to_json(body, ws::get_servers::Request{});
    body.erase(key);
    return body;
}

TEST(RequestFieldsTest, PlainKeysAreRequiredAndOptionalOnesMayBeMissing) {
    ws::get_servers::Request servers;
    EXPECT_EQ(failure_of([&] { from_json(servers_body_without("dontSendResult"), servers); }),
              "[json.exception.out_of_range.403] key 'dontSendResult' not found");

    // The same key is optional in the browse configuration request.
    json browse_body;
    to_json(browse_body, ws::get_browse_config::Request{});
    ASSERT_FALSE(browse_body.contains("dontSendResult"));
    ws::get_browse_config::Request browse;
    from_json(browse_body, browse);
    EXPECT_FALSE(browse.dontSendResult.has_value());
}

TEST(RequestFieldsTest, NullEmptiesAnOptionalAndAMissingKeyKeepsIt) {
    ws::hello::Request hello;
    hello.hwBrand = "Acme";
    hello.hwModel = "X1";
    hello.sandbox = true;
    from_json(json::parse(R"({"platform":"qt","version":"2","hwBrand":null,"mcc":"208"})"), hello);
    EXPECT_FALSE(hello.hwBrand.has_value());
    EXPECT_EQ(hello.hwModel, "X1");
    EXPECT_EQ(hello.sandbox, true);
    EXPECT_EQ(hello.mcc, 208);  // numbers as text are read leniently
    EXPECT_EQ(hello.platform, ws::Platform::Qt);
}

TEST(RequestFieldsTest, AWordOutsideTheVocabularyFailsTheRead) {
    ws::net_info::Request request;
    const auto body = json::parse(
        R"({"platform":"desktop","mcc":1,"mnc":2,"simOperator":"","networkType":"WiFi"})");
    EXPECT_EQ(failure_of([&] { from_json(body, request); }), "no enum from name: WiFi");
    EXPECT_EQ(request.platform, ws::Platform::Desktop);  // read before the failure
}

TEST(RequestFieldsTest, AValueWithoutAWordFailsTheWrite) {
    ws::hello::Request hello;
    hello.platform = static_cast<ws::Platform>(6);
    EXPECT_EQ(failure_of([&] { body_text(hello); }), "no name from enum: 6");
}

TEST(RequestFieldsTest, WritingIntoANonObjectFailsAndAnObjectKeepsOtherKeys) {
    json list = json::array();
    EXPECT_EQ(failure_of([&] { to_json(list, ws::hello::Request{}); }),
              "[json.exception.type_error.305] cannot use operator[] with a string argument with "
              "array");

    json body = {{"token", "t"}, {"version", "old"}};
    ws::hello::Request hello;
    hello.version = "new";
    to_json(body, hello);
    EXPECT_EQ(body.dump(), R"({"platform":"ios","token":"t","version":"new"})");
}

}  // namespace
