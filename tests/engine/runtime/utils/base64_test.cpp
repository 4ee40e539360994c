// The one Base64 codec of the engine and the headless shell: web-service
// envelopes, pages sent as data URLs, screencast frames and certificate
// hashes all go through it.
#include "engine/runtime/utils/base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

std::string every_byte() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    return bytes;
}

// Encoded with `openssl base64 -A`.
TEST(Base64, AgreesWithOpensslBothWays) {
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\x00\xff\xfe\x10"s, "AP/+EA=="},
        {"\0\xff\x10"s, "AP8Q"},
        {std::string(100, 'x'),
         "eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4e"
         "H"
         "h4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eA=="},
    };
    for (const auto& [bytes, text] : vectors) {
        SCOPED_TRACE(text);
        EXPECT_EQ(utils::base64_encode(bytes), text);
        EXPECT_EQ(utils::base64_decode(text), bytes);
    }
}

// Every byte value, at each length modulo 3 (each way of padding).
TEST(Base64, BinaryRoundTrips) {
    const std::string all = every_byte();
    for (std::size_t extra : {0u, 1u, 2u}) {
        SCOPED_TRACE(extra);
        const std::string bytes = all + all.substr(0, extra);
        const std::string text = utils::base64_encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(text.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(utils::base64_decode(text), bytes);
    }
}

// White space may surround the text (a web-service body that ends in a line
// break); everything else is strict: "=" only as the last one or two
// characters (one inside the text is no padding and must not be decoded as if
// it were a letter), a length that is a multiple of 4, and the standard
// alphabet only.
TEST(Base64, DecodesOnlyWellFormedText) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        // empty
        {"", ""},
        {" ", ""},
        {"\r\n", ""},
        // white space around the text
        {"Zg== ", "f"},
        {"Zg==\r\n", "f"},
        {" \tZm8=\n", "fo"},
        {"Zm9v \n", "foo"},
        {"\nZm9vYg==\t ", "foob"},
        // white space inside it
        {"Z m9", std::nullopt},
        {"Zm9v Yg==", std::nullopt},
        {"Zg=\n=", std::nullopt},
        {"Zg== =", std::nullopt},
        // padding
        {"Zg=", std::nullopt},
        {"Zg", std::nullopt},
        {"Zm9", std::nullopt},
        {"Q===", std::nullopt},
        {"Z===", std::nullopt},
        {"====", std::nullopt},
        {"=Zm9", std::nullopt},
        {"Zm=v", std::nullopt},
        {"QQ=A", std::nullopt},
        {"Q=QA", std::nullopt},
        {"Zg==Zg==", std::nullopt},
        // characters outside the alphabet
        {"Zm9v!A==", std::nullopt},
        {"Zm9*", std::nullopt},
        {"Zm9-", std::nullopt},
        {"Zm9v-", std::nullopt},
        {"Zm9_", std::nullopt},
        {"Zm9\x80", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(utils::base64_decode(c.text), c.bytes);
    }
}

}  // namespace
