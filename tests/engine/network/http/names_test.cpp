/*
 * Fixes the names given to methods and the phrases given to status codes, with "Unknown" for
 * values outside both sets. The method list is compared by position, the phrases by samples and
 * then by a count over the whole range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/network/http/method.h"
#include "engine/network/http/reason_phrase.h"

namespace {

using network::http::Method;

TEST(HttpMethodName, UpperCaseNamesAndUnknownOutside) {
    const std::vector<std::string> names = {"GET",     "HEAD",    "POST",  "PUT",  "DELETE",
                                            "CONNECT", "OPTIONS", "TRACE", "PATCH"};
    for (int value = 0; value < static_cast<int>(names.size()); ++value) {
        EXPECT_EQ(network::http::httpMethodName(Method{value}),
                  names[static_cast<std::size_t>(value)]);
    }
    // 9 is one past the last name and -1 one before the first.
    EXPECT_EQ(network::http::httpMethodName(Method{9}), "Unknown");
    EXPECT_EQ(network::http::httpMethodName(Method{-1}), "Unknown");
}

struct PhraseCase {
    std::uint16_t status;
    std::string phrase;
};

// The samples that give "Unknown" lie at the edges and in the gaps: 99 is just below the first
// code, 512 just above the last, and 306 lies between known ones.
TEST(HttpReasonPhrase, RegisteredCodesOnly) {
    const std::vector<PhraseCase> cases = {
        {100, "Continue"},
        {200, "OK"},
        {226, "IM Used"},
        {308, "Permanent Redirect"},
        {418, "I'm a Teapot"},
        {431, "Request Header Fields Too Large"},
        {511, "Network Authentication Required"},
        {0, "Unknown"},
        {99, "Unknown"},
        {306, "Unknown"},
        {419, "Unknown"},
        {420, "Unknown"},
        {427, "Unknown"},
        {430, "Unknown"},
        {509, "Unknown"},
        {512, "Unknown"},
        {600, "Unknown"},
    };
    for (const PhraseCase& c : cases) {
        EXPECT_EQ(network::http::httpReasonPhrase(c.status), c.phrase) << c.status;
    }
    int known = 0;
    // An int counter, because a 16-bit one would wrap from 0xffff to 0 and never end the loop.
    for (int status = 0; status <= 0xffff; ++status) {
        known += network::http::httpReasonPhrase(static_cast<std::uint16_t>(status)) != "Unknown";
    }
    // A phrase added or lost anywhere changes this sum, even for a code that is not among the
    // samples.
    EXPECT_EQ(known, 62);
}

}  // namespace
