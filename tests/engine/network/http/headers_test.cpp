/*
 * Checks the rules for header text: how names are ordered, which names and values may be written,
 * and how an entry is found in a comma-separated value. They matter together, since a head is
 * built from ordered names and must keep one header to a line.
 */
#include "engine/network/http/headers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using network::http::CaseInsensitiveLess;

TEST(CaseInsensitiveLess, OrdersByLowerCaseBytesWithPrefixesFirst) {
    const CaseInsensitiveLess less;
    // Neither is less than the other, which is how an ordered map recognises equal keys.
    EXPECT_FALSE(less("Host", "host"));
    EXPECT_FALSE(less("host", "Host"));
    EXPECT_TRUE(less("Accept", "connection"));
    EXPECT_TRUE(less("accept", "Connection"));
    EXPECT_TRUE(less("Content", "content-length"));
    EXPECT_FALSE(less("Content-Length", "CONTENT"));
    // '_' (0x5f) sorts after "Z" byte-wise but before it once letters are lowered.
    EXPECT_TRUE(less("_", "Z"));
}

TEST(HeaderChecks, RefuseWhatWouldBreakTheLine) {
    EXPECT_TRUE(network::http::is_valid_header_name("X-Token"));
    // The explicit length 3 keeps the NUL and what follows it; built from the literal alone, the
    // string would end after "X".
    for (const std::string& name : std::vector<std::string>{"", "X\r\nY", "X\n", "X:Y", "X Y",
                                                            "X\tY", std::string("X\0Y", 3)}) {
        EXPECT_FALSE(network::http::is_valid_header_name(name)) << name;
    }
    EXPECT_TRUE(network::http::is_valid_header_value(""));
    // A colon, blanks and a tab are fine in a value, although a name may not contain them.
    EXPECT_TRUE(network::http::is_valid_header_value(" a: b\t"));
    for (const std::string& value :
         std::vector<std::string>{"a\rb", "a\nb", "\r\nX: y", std::string("a\0b", 3)}) {
        EXPECT_FALSE(network::http::is_valid_header_value(value)) << value;
    }
}

TEST(HasToken, FindsListEntriesIgnoringCaseAndBlanks) {
    EXPECT_TRUE(network::http::has_token("close", "close"));
    EXPECT_TRUE(network::http::has_token("Close", "close"));
    EXPECT_TRUE(network::http::has_token("keep-alive, Upgrade", "upgrade"));
    EXPECT_TRUE(network::http::has_token(" TE ,\tclose ", "close"));
    // An entry has to match as a whole, so a longer word that begins with the token does not
    // count.
    EXPECT_FALSE(network::http::has_token("closed", "close"));
    EXPECT_FALSE(network::http::has_token("", "close"));
    EXPECT_FALSE(network::http::has_token("keep-alive", "close"));
}

}  // namespace
