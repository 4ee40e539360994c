/*
 * Checks that secrets are replaced by *** before headers, bodies and URLs are logged. The decision
 * rests on the name of a header, field or parameter, not on its value. A body that cannot be split
 * into names and values is therefore not shown, only its size.
 */
#include "engine/system/isp_api/log_masking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Case does not matter, and a telling word inside a longer name is enough, as in userCredential or
// X-Client-Secret.
TEST(LogMasking, SecretNames) {
    const std::vector<std::pair<std::string, bool>> names = {
        {"Authorization", true},   {"proxy-authorization", true},
        {"COOKIE", true},          {"Set-Cookie", true},
        {"X-Api-Key", true},       {"access_token", true},
        {"X-Client-Secret", true}, {"Password", true},
        {"userCredential", true},  {"Content-Type", false},
        {"Accept", false},         {"X-Line-Id", false},
        {"Keep-Alive", false},     {"id", false},
    };
    for (const auto& [name, secret] : names) {
        EXPECT_EQ(isp_api::is_secret_name(name), secret) << name;
    }
}

TEST(LogMasking, Headers) {
    EXPECT_EQ(isp_api::headers_for_log({}), "{}");
    EXPECT_EQ(
        isp_api::headers_for_log({{"Authorization", "Bearer abc"},
                                  {"Content-Type", "application/json"},
                                  {"X-Auth-Token", "t0k"}}),
        R"({"Authorization": "***", "Content-Type": "application/json", "X-Auth-Token": "***"})");
}

TEST(LogMasking, Bodies) {
    // A secret name hides its whole value, even an object, and the search goes down into nested
    // objects and lists. Form bodies are masked by field. Text that is neither JSON nor a proper
    // form, such as "=x&password=y" with its empty name, gives only its byte count, here 13.
    const std::vector<std::pair<std::string, std::string>> bodies = {
        {"", ""},
        {R"({"line":"0102","password":"p","nested":{"apiKey":"k","list":[{"token":"t"}]}})",
         R"({"line":"0102","nested":{"apiKey":"***","list":[{"token":"***"}]},"password":"***"})"},
        {R"({"token":{"deep":"x"}})", R"({"token":"***"})"},
        {"[1,2]", "[1,2]"},
        {"user=ann&password=p%40ss&client_secret=s", "user=ann&password=***&client_secret=***"},
        {"a=1", "a=1"},
        {"Bearer abc.def", "<14 bytes not shown>"},
        {"=x&password=y", "<13 bytes not shown>"},
        {"<html>token</html>", "<18 bytes not shown>"},
    };
    for (const auto& [body, logged] : bodies) {
        EXPECT_EQ(isp_api::body_for_log(body), logged) << body;
    }
    // Too deep to walk: not shown at all.
    const std::string deep =
        R"({"token":"t","a":)" + std::string(200'000, '[') + std::string(200'000, ']') + "}";
    // The size is 17 bytes before the brackets, 400000 brackets and the closing brace: 400018. The
    // token at the front must not appear either.
    EXPECT_EQ(isp_api::body_for_log(deep), "<400018 bytes not shown>");
}

// Only query values are masked: the path segment "key" stays, a parameter without a value stays as
// it is, and an empty token value still becomes ***.
TEST(LogMasking, UrlQueries) {
    const std::vector<std::pair<std::string, std::string>> urls = {
        {"https://isp.test/a/b", "https://isp.test/a/b"},
        {"https://isp.test/a?line=1&api_key=k&x", "https://isp.test/a?line=1&api_key=***&x"},
        {"https://isp.test/a?token=", "https://isp.test/a?token=***"},
        {"https://isp.test/key/a?v=2", "https://isp.test/key/a?v=2"},
    };
    for (const auto& [url, logged] : urls) {
        EXPECT_EQ(isp_api::url_for_log(url), logged) << url;
    }
}

}  // namespace
