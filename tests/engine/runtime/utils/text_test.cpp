/*
 * Checks the text helpers against fixed inputs: the digit test, the right trim, the two splits and
 * the join. Both splits run over one table, whose rows state what the strict form must do; the
 * test of the lenient form derives its expectation from the same rows. A split moves the caller's
 * view forward, so the tests check the head returned as well as the text left behind.
 */
#include "engine/runtime/utils/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(IsAllDigits, NeedsAtLeastOneDigitAndNothingElse) {
    EXPECT_TRUE(utils::is_all_digits("0"));
    EXPECT_TRUE(utils::is_all_digits("0123456789"));
    EXPECT_FALSE(utils::is_all_digits(""));
    EXPECT_FALSE(utils::is_all_digits("12 "));
    EXPECT_FALSE(utils::is_all_digits("-1"));
    EXPECT_FALSE(utils::is_all_digits("1a"));
}

TEST(TrimRight, RemovesTrailingBlanksTabsAndLineEndsOnly) {
    EXPECT_EQ(utils::trim_right(" a b \r\n"), " a b");
    EXPECT_EQ(utils::trim_right("\r\n"), "");
    EXPECT_EQ(utils::trim_right(""), "");
    EXPECT_EQ(utils::trim_right("x\t \t"), "x");
    EXPECT_EQ(utils::trim_right("\tx"), "\tx");
    EXPECT_EQ(utils::trim_right("a\vb\f"), "a\vb\f");  // only the four characters
}

struct SplitCase {
    std::string text;
    std::string token;
    bool consume;
    std::optional<std::string> head;  // none: the token is absent
    std::string rest;                 // the text afterwards
};

// With consume the token leaves the text too: "HTTP/1.1 200" at a blank leaves "200", and without
// it " 200". An empty token matches at position 0, so "abc" gives an empty head and stays whole.
const std::vector<SplitCase> kSplitCases = {
    {"HTTP/1.1 200", " ", true, "HTTP/1.1", "200"},
    {"HTTP/1.1 200", " ", false, "HTTP/1.1", " 200"},
    {"HTTP/1.1 200", "\r\n", true, std::nullopt, "HTTP/1.1 200"},
    {"a\r\nb\r\n", "\r\n", true, "a", "b\r\n"},
    {"abc", "", true, "", "abc"},
    {"abc", "c", true, "ab", ""},
    {"ab", "abc", true, std::nullopt, "ab"},
    {"", "x", false, std::nullopt, ""},
};

TEST(SplitAtToken, SplitsAtFirstOccurrenceOrFailsLeavingTextUnchanged) {
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE("\"" + c.text + "\" at \"" + c.token + "\"");
        // A new view for each row, because the call changes it; the characters stay in the table.
        std::string_view text = c.text;
        const auto head = utils::split_at_token(text, c.token, c.consume);
        if (c.head) {
            ASSERT_TRUE(head.has_value()) << head.error();
            EXPECT_EQ(*head, *c.head);
        } else {
            ASSERT_FALSE(head.has_value());
            EXPECT_EQ(head.error(), "Could not find expected token: " + c.token);
        }
        EXPECT_EQ(text, c.rest);
    }
}

TEST(SplitOrRest, GivesTheWholeTextWhenTheTokenIsAbsent) {
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE("\"" + c.text + "\" at \"" + c.token + "\"");
        std::string_view text = c.text;
        const std::string_view head = utils::split_or_rest(text, c.token, c.consume);
        EXPECT_EQ(head, c.head.value_or(c.text));
        // An absent token uses the text up: "ab" at "abc" gives the head "ab" and leaves nothing.
        EXPECT_EQ(text, c.head ? c.rest : "");
    }
}

TEST(Join, WritesSeparatorsBetweenPartsAndTrimsNothing) {
    EXPECT_EQ(utils::join("/", "https://ws.example/ruvoV2/", std::string_view("hello")),
              "https://ws.example/ruvoV2//hello");
    EXPECT_EQ(utils::join(", ", "one"), "one");
    EXPECT_EQ(utils::join("-", "a", 2, std::string("c")), "a-2-c");
}

}  // namespace
