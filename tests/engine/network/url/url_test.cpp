/*
 * Checks that a URL is split into views over its own text, that failures come back as text, and
 * that a URL can also be put together from parts. The views are the central concern: scheme, host,
 * path and query parameters point into a string the object owns, so copying or moving it must aim
 * them at the new owner's text. Tables drive the parsing and building tests, while the copy tests
 * compare addresses as well as contents.
 */
#include "engine/network/url/url.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using network::Url;

// Copies the parameters into owned strings in iteration order, so the result can be compared
// exactly and remains valid after the Url is gone.
std::vector<std::pair<std::string, std::string>> params_of(const Url& url) {
    return {url.query_params().begin(), url.query_params().end()};
}

// True when the view lies inside the Url's own text.
bool inside(const Url& url, std::string_view part) {
    // The end of the view may equal the end of the text, so a part that runs up to the last
    // character counts as inside.
    const char* begin = url.text().data();
    return part.data() >= begin && part.data() + part.size() <= begin + url.text().size();
}

struct ParseCase {
    std::string text;
    std::string scheme, authority, host, target, path, query;
    std::optional<std::uint16_t> port;
};

const std::vector<ParseCase> kParseCases = {
    {"x://host", "x", "host", "host", "", "", "", std::nullopt},
    {"x://host:8080/a/b?x=1&y=2", "x", "host:8080", "host", "/a/b?x=1&y=2", "/a/b", "x=1&y=2",
     8080},
    {"x://[2001:db8::1]:443/p", "x", "[2001:db8::1]:443", "2001:db8::1", "/p", "/p", "", 443},
    {"x://[::1]/", "x", "[::1]", "::1", "/", "/", "", std::nullopt},
    {"x://[::1]abc/", "x", "[::1]abc", "::1", "/", "/", "", std::nullopt},
    {"x://h:80abc/", "x", "h:80abc", "h", "/", "/", "", 80},
    {"x://h:0/", "x", "h:0", "h", "/", "/", "", 0},
    {"x://:80/", "x", ":80", "", "/", "/", "", 80},
    {"://h/", "", "h", "h", "/", "/", "", std::nullopt},
    {"x://h/p?", "x", "h", "h", "/p?", "/p", "", std::nullopt},
    {"HTTP://H/P", "HTTP", "H", "H", "/P", "/P", "", std::nullopt},
    {"x://user@h:1/", "x", "user@h:1", "user@h", "/", "/", "", 1},
    {"x://h/p#frag", "x", "h", "h", "/p#frag", "/p#frag", "", std::nullopt},
    {"x://h?a=1", "x", "h?a=1", "h?a=1", "", "", "", std::nullopt},
};

TEST(UrlParse, SplitsTheTextIntoViewsWithoutChangingIt) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.text);
        const auto url = Url::parse(c.text);
        ASSERT_TRUE(url.has_value()) << url.error();
        EXPECT_EQ(url->text(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->authority(), c.authority);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->target(), c.target);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->query(), c.query);
        // The port is optional, so an explicit 0 is told apart from a port that is not given.
        EXPECT_EQ(url->port(), c.port);
    }
}

struct ErrorCase {
    std::string text;
    std::string error;
};

// A port must begin with a digit and fit in 16 bits, so "+1" and 70000 (above 65535) both fail,
// with different messages. A parameter without "=" or with an empty value rejects the whole URL,
// and the message for an empty value quotes the query from its first character.
const std::vector<ErrorCase> kErrorCases = {
    {"host/path", "Could not find expected token: ://"},
    {"x:///y", "authority is empty"},
    {"x://", "authority is empty"},
    {"x://[::1/y", "Could not find expected token: ]"},
    {"x://h:/", "Failed parse int: Invalid argument"},
    {"x://h:abc/", "Failed parse int: Invalid argument"},
    {"x://h:+1/", "Failed parse int: Invalid argument"},
    {"x://h:70000/", "Failed parse int: Numerical result out of range"},
    {"x://h/p?a", "Could not find expected token: ="},
    {"x://h/p?a=&b=1", "a=&b=1 cannot be empty"},
    {"x://h/p?a=1&b=", "a=1&b= cannot be empty"},
};

TEST(UrlParse, ReportsEachFailureAsText) {
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.text);
        const auto url = Url::parse(c.text);
        ASSERT_FALSE(url.has_value());
        EXPECT_EQ(url.error(), c.error);
    }
}

struct ParamsCase {
    std::string text;
    std::vector<std::pair<std::string, std::string>> params;
};

// Sorting looks at the name only: "b=2&a=1&ab=3&a=0" becomes a=1, a=0, ab=3, b=2, where the two a
// entries stay in text order although 0 is less than 1. A pair is cut at its first "=", so "a=b=c"
// gives the value "b=c". An empty name is allowed, and one trailing "&" adds nothing.
const std::vector<ParamsCase> kParamsCases = {
    {"x://h/p?x=1&y=2", {{"x", "1"}, {"y", "2"}}},
    {"x://h/p?a=1&", {{"a", "1"}}},
    {"x://h/p?a=1&a=2", {{"a", "1"}, {"a", "2"}}},
    {"x://h/p?b=2&a=1&ab=3&a=0", {{"a", "1"}, {"a", "0"}, {"ab", "3"}, {"b", "2"}}},
    {"x://h/p?=1", {{"", "1"}}},
    {"x://h/p?a=b=c", {{"a", "b=c"}}},
    {"x://h/p?a=1#f", {{"a", "1#f"}}},
    {"x://h/p?", {}},
};

TEST(UrlParse, QueryParametersAreOrderedByNameAndKeepDuplicatesInTextOrder) {
    for (const ParamsCase& c : kParamsCases) {
        SCOPED_TRACE(c.text);
        const auto url = Url::parse(c.text);
        ASSERT_TRUE(url.has_value()) << url.error();
        EXPECT_EQ(params_of(*url), c.params);
    }
}

// Short texts live in the string's own buffer, which moves with the object:
// views copied as raw pointers would dangle. Both sizes are checked.
TEST(UrlCopies, EveryViewPointsIntoTheCopysOwnTextAfterTheSourceIsGone) {
    // The first text has 10 characters and fits the inline buffer of common string
    // implementations; the second has 45 and is stored on the heap.
    for (const std::string text : {"x://h/?a=1", "https://example.test:8443/a/long/path?k=v&k=w"}) {
        SCOPED_TRACE(text);
        // The source lives on the heap so that it can be destroyed before the copies are examined.
        auto source = std::make_unique<Url>(*Url::parse(text));
        Url copied(*source);
        Url assigned;
        assigned = *source;
        Url moved{Url(*source)};
        Url move_assigned;
        move_assigned = Url(*source);
        // Taken as owned strings while the source still exists, because the comparison comes after
        // its end.
        const auto expected_params = params_of(*source);
        source.reset();

        for (const Url* url : {&copied, &assigned, &moved, &move_assigned}) {
            EXPECT_EQ(url->text(), text);
            for (std::string_view part : {url->scheme(), url->authority(), url->host(),
                                          url->target(), url->path(), url->query()}) {
                // Equal contents would not be enough: a view left on the source's memory could
                // still show the old characters by chance, so the address is checked.
                EXPECT_TRUE(inside(*url, part));
            }
            for (const auto& [name, value] : url->query_params()) {
                EXPECT_TRUE(inside(*url, name));
                EXPECT_TRUE(inside(*url, value));
            }
            EXPECT_EQ(params_of(*url), expected_params);
        }
    }
}

TEST(UrlCopies, MovedFromUrlIsEmpty) {
    Url source = *Url::parse("x://h:1/p?a=1");
    Url target(std::move(source));
    EXPECT_EQ(target.port(), 1);
    // The language leaves the contents of a moved-from std::string unspecified. The emptiness
    // tested here is therefore something Url itself has to provide, together with clearing the
    // views, the port and the parameters.
    EXPECT_TRUE(source.text().empty());  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(source.host().empty());
    EXPECT_FALSE(source.port().has_value());
    EXPECT_TRUE(source.query_params().empty());
}

TEST(UrlDefault, HasNothing) {
    const Url url;
    EXPECT_TRUE(url.text().empty());
    EXPECT_TRUE(url.scheme().empty());
    EXPECT_TRUE(url.target().empty());
    EXPECT_FALSE(url.port().has_value());
    EXPECT_TRUE(url.query_params().empty());
}

// The first five fields are the constructor's input; the last four are the text and views expected
// from it.
struct PartsCase {
    std::string scheme, host;
    std::optional<std::uint16_t> port;
    std::string path;
    std::map<std::string, std::string> params;
    std::string text, authority, target, query;
};

const std::vector<PartsCase> kPartsCases = {
    {"https", "h", std::nullopt, "/p", {}, "https://h/p", "h", "/p", ""},
    {"https", "h", 443, "/p", {}, "https://h:443/p", "h:443", "/p", ""},
    {"x", "h", std::nullopt, "", {}, "x://h", "h", "", ""},
    {"x",
     "h",
     8,
     "/p",
     {{"b", "2"}, {"a", "1"}},
     "x://h:8/p?a=1&b=2",
     "h:8",
     "/p?a=1&b=2",
     "a=1&b=2"},
    {"x", "h", std::nullopt, "", {{"k", "v"}}, "x://h?k=v", "h", "?k=v", "k=v"},
    {"x", "h", std::nullopt, "/", {{"a&b", "c=d"}}, "x://h/?a&b=c=d", "h", "/?a&b=c=d", "a&b=c=d"},
    {"x", "::1", 9, "p", {}, "x://::1:9p", "::1:9", "p", ""},
};

TEST(UrlFromParts, WritesTheTextAndPointsEveryViewAtWhatWasWritten) {
    for (const PartsCase& c : kPartsCases) {
        SCOPED_TRACE(c.text);
        const Url url(c.scheme, c.host, c.port, c.path, c.params);
        EXPECT_EQ(url.text(), c.text);
        EXPECT_EQ(url.scheme(), c.scheme);
        EXPECT_EQ(url.authority(), c.authority);
        EXPECT_EQ(url.host(), c.host);
        EXPECT_EQ(url.port(), c.port);
        // The target covers the path and the query with its question mark, so with an empty path
        // it starts at "?", as in "?k=v".
        EXPECT_EQ(url.target(), c.target);
        EXPECT_EQ(url.path(), c.path);
        EXPECT_EQ(url.query(), c.query);
        const std::vector<std::pair<std::string, std::string>> params(c.params.begin(),
                                                                      c.params.end());
        EXPECT_EQ(params_of(url), params);
    }
}

}  // namespace
