/*
 * Resolves references, such as those of a redirect, against a base URL and compares the full
 * resulting text or the error text. Each row is parsed, resolved and checked on its own.
 */
#include "engine/network/url/url_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ReferenceCase {
    std::string base;
    std::string reference;
    std::string resolved;  // empty: the error below
    std::string error = {};
};

const std::vector<ReferenceCase> kCases = {
    {"http://a/b/c?q=1", "https://other:8443/x?y=1", "https://other:8443/x?y=1"},
    {"http://a/b/c?q=1", "//other/x", "http://other/x"},
    {"https://a:8443/b/c", "/x?y=1", "https://a:8443/x?y=1"},
    {"http://a/b/c?q=1", "?n=1", "http://a/b/c?n=1"},
    {"http://a", "?q=1", "http://a/?q=1"},
    {"http://a/b/c?q=1", "", "http://a/b/c?q=1"},
    {"http://a/b/c", "d", "http://a/b/d"},
    {"http://a/b/c/", "d", "http://a/b/c/d"},
    {"http://a", "d", "http://a/d"},
    {"http://a/b/c/d", "../e", "http://a/b/e"},
    {"http://a/b/c/d", "./", "http://a/b/c/"},
    {"http://a/b", "../../../e", "http://a/e"},
    {"http://a/b", "/x/./y/../z", "http://a/x/z"},
    {"http://a/b", "/x#frag", "http://a/x"},
    {"http://[::1]:8080/b", "c", "http://[::1]:8080/c"},
    {"http://a/b", "mailto:x", "", "Could not find expected token: ://"},
    {"http://a/b", "http:///x", "", "authority is empty"},
};

TEST(ResolveReference, ResolvesLocationsAgainstTheRequestUrl) {
    for (const ReferenceCase& c : kCases) {
        SCOPED_TRACE(c.base + " + " + c.reference);
        const auto base = network::Url::parse(c.base);
        ASSERT_TRUE(base.has_value());
        const auto url = network::resolve_reference(*base, c.reference);
        // An empty expected text selects the failure branch, so a row needs either a resolved URL
        // or an error.
        if (c.resolved.empty()) {
            ASSERT_FALSE(url.has_value());
            EXPECT_EQ(url.error(), c.error);
        } else {
            ASSERT_TRUE(url.has_value()) << url.error();
            EXPECT_EQ(url->text(), c.resolved);
        }
    }
}

}  // namespace
