#include "engine/runtime/utils/base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Encoded with `openssl base64 -A`.
const std::vector<std::pair<std::string, std::string>> kVectors = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {"\x00\xff\xfe\x10"s, "AP/+EA=="},
    {std::string(100, 'x'),
     "eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4"
     "eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eA=="},
};

TEST(Base64, AgreesWithOpensslBothWays) {
    for (const auto& [bytes, text] : kVectors) {
        SCOPED_TRACE(text);
        EXPECT_EQ(utils::base64_encode(bytes), text);
        EXPECT_EQ(utils::base64_decode(text), bytes);
    }
}

TEST(Base64, RejectsWhatIsNotBase64) {
    for (const char* text : {"Zg=", "Zm9", "Zm9v!A==", "Z m9"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(utils::base64_decode(text), std::nullopt);
    }
}

// White space may surround the text (a body that ends in a line break), and
// "=" may only end it: one inside the text is no padding and must not be
// decoded as if it were a letter.
TEST(Base64, WhiteSpaceAroundTheTextAndPaddingOnlyAtTheEnd) {
    const std::vector<std::pair<std::string, std::string>> read = {
        {"Zg== ", "f"},     {"Zg==\r\n", "f"},         {" \tZm8=\n", "fo"},
        {"Zm9v \n", "foo"}, {"\nZm9vYg==\t ", "foob"}, {" ", ""},
    };
    for (const auto& [text, bytes] : read) {
        SCOPED_TRACE(text);
        EXPECT_EQ(utils::base64_decode(text), bytes);
    }
    for (const char* text :
         {"QQ=A", "Q=QA", "Zg==Zg==", "Q===", "====", "Zg== =", "Zg=\n=", "Zm9-", "Zm9v-"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(utils::base64_decode(text), std::nullopt);
    }
}

}  // namespace
