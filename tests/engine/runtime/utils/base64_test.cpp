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

}  // namespace
