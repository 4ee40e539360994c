// Merging a getBrowseConfig reply: which settings take the reply's values,
// which pages the run gets, and what a configured address that does not parse
// leaves behind.
#include "engine/web_service/builders/browse_config_applier.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace web_service {

// Failure messages name the page by id and address.
void PrintTo(const BrowsePage& page, std::ostream* out) {
    *out << "{" << page.id << ", " << page.url.text() << "}";
}

}  // namespace web_service

namespace {

namespace builders = web_service::builders;
using web_service::BrowseConfig;
using web_service::BrowsePage;
using zelto::pimpl::TestConfigBrowse;

// An address that does not parse is recorded as a test failure, but the helper still returns a
// page, with an empty Url in it, so the calling test goes on and reports its own comparisons as
// well.
BrowsePage page(std::int32_t id, const std::string& text) {
    auto url = network::Url::parse(text);
    EXPECT_TRUE(url) << text;
    return {id, url.value_or(network::Url())};
}

// Each value differs from the default of its limit, so a merged limit can be told from one left
// alone. Only the minimum time between starts is a parameter, because it is the one value a test
// leaves out of the reply.
BrowseConfig reply(std::optional<std::uint32_t> min_time_between_starts) {
    BrowseConfig config;
    config.globalTimeout = 40000;
    config.pageTimeout = 8000;
    config.fcpTimeout = 3000;
    config.waitBetweenTests = 700;
    config.minTimeBetweenUrlsStarts = min_time_between_starts;
    return config;
}

// The ids are neither consecutive nor in order, so pages renumbered by position, 0 and 1, would
// not compare equal to these.
const std::vector<BrowsePage> kReplyPages = {page(17, "https://a.example/"),
                                             page(4, "http://b.example:8080/x?y=1")};

// The rows of the case table and limits_of() both fill this by position, so a change in the order
// of the members must be made in those places too.
struct Limits {
    std::uint32_t global, url, fcp, idle, min_start;
};

Limits limits_of(const TestConfigBrowse& config) {
    return {config.globalTimeout.value, config.urlTimeout.value, config.fcpTimeout.value,
            config.idleTimeBeforeNextUrl.value, config.minTimeBetweenUrlsStarts.value};
}

TEST(BrowseConfigApplier, EachLimitFollowsItsOwnAutoFlag) {
    const TestConfigBrowse defaults;  // 30000, 10000, 0, 500, 0
    struct Case {
        const char* name;
        bool fix_global, fix_url, fix_fcp, fix_idle, fix_min_start;
        std::optional<std::uint32_t> reply_min_start;
        Limits expected;
    };
    // Fixing one limit changes one column against the first row: with the url limit fixed, 10000
    // stays where the reply has 8000. A flag wired to the wrong limit therefore shows in two
    // columns. In the second row the limit is automatic but the reply has no value for it, so the
    // default 0 stays.
    const Case cases[] = {
        {"all automatic", false, false, false, false, false, 250, {40000, 8000, 3000, 700, 250}},
        {"no min start in reply",
         false,
         false,
         false,
         false,
         false,
         std::nullopt,
         {40000, 8000, 3000, 700, 0}},
        {"global fixed", true, false, false, false, false, 250, {30000, 8000, 3000, 700, 250}},
        {"url fixed", false, true, false, false, false, 250, {40000, 10000, 3000, 700, 250}},
        {"fcp fixed", false, false, true, false, false, 250, {40000, 8000, 0, 700, 250}},
        {"idle fixed", false, false, false, true, false, 250, {40000, 8000, 3000, 500, 250}},
        {"min start fixed", false, false, false, false, true, 250, {40000, 8000, 3000, 700, 0}},
        {"all fixed", true, true, true, true, true, 250, {30000, 10000, 0, 500, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestConfigBrowse config;
        // Only the flags are set, so a fixed limit still holds its default value, which is what
        // the expected column lists.
        config.globalTimeout.automatic = !c.fix_global;
        config.urlTimeout.automatic = !c.fix_url;
        config.fcpTimeout.automatic = !c.fix_fcp;
        config.idleTimeBeforeNextUrl.automatic = !c.fix_idle;
        config.minTimeBetweenUrlsStarts.automatic = !c.fix_min_start;
        ASSERT_TRUE(builders::apply_browse_config(config, reply(c.reply_min_start), kReplyPages));
        const auto got = limits_of(config);
        EXPECT_EQ(got.global, c.expected.global);
        EXPECT_EQ(got.url, c.expected.url);
        EXPECT_EQ(got.fcp, c.expected.fcp);
        EXPECT_EQ(got.idle, c.expected.idle);
        EXPECT_EQ(got.min_start, c.expected.min_start);
        // A merged value never clears the flag.
        EXPECT_EQ(config.globalTimeout.automatic, !c.fix_global);
        EXPECT_EQ(config.minTimeBetweenUrlsStarts.automatic, !c.fix_min_start);
    }
}

TEST(BrowseConfigApplier, AutomaticUrlsTakeTheReplyPages) {
    TestConfigBrowse config;
    // Assigning the value directly leaves the automatic flag set, so this address is to be
    // replaced by the reply's pages.
    config.urls.value = {"https://old.example/"};
    const auto pages = builders::apply_browse_config(config, reply(std::nullopt), kReplyPages);
    ASSERT_TRUE(pages) << pages.error();
    EXPECT_EQ(*pages, kReplyPages);  // ids as the reply gave them
    EXPECT_EQ(config.urls.value,
              (std::vector<std::string>{"https://a.example/", "http://b.example:8080/x?y=1"}));
    EXPECT_TRUE(config.urls.automatic);

    // The same config is merged again while it holds two addresses. A reply without pages is a
    // success that empties the list; the earlier addresses are not kept.
    const auto none = builders::apply_browse_config(config, reply(std::nullopt), {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_TRUE(config.urls.value.empty());
}

TEST(BrowseConfigApplier, FixedUrlsBecomePagesNumberedByPosition) {
    TestConfigBrowse config;
    // fix() stores the addresses and also turns the automatic flag off, so the reply's pages,
    // passed in below, are left unused.
    config.urls.fix({"https://one.example/", "https://two.example/p"});
    const auto pages = builders::apply_browse_config(config, reply(std::nullopt), kReplyPages);
    ASSERT_TRUE(pages) << pages.error();
    EXPECT_EQ(*pages, (std::vector<BrowsePage>{page(0, "https://one.example/"),
                                               page(1, "https://two.example/p")}));
    EXPECT_EQ(config.urls.value,
              (std::vector<std::string>{"https://one.example/", "https://two.example/p"}));
}

TEST(BrowseConfigApplier, UnparsableFixedUrlFailsAfterTheLimitsAreMerged) {
    TestConfigBrowse config;
    // The first address parses and the second does not: one bad address fails the whole merge,
    // with no partial list of pages.
    const std::vector<std::string> urls = {"https://one.example/", "no-scheme.example"};
    config.urls.fix(urls);
    const auto pages = builders::apply_browse_config(config, reply(250), kReplyPages);
    ASSERT_FALSE(pages);
    // The parser's own error is passed on unchanged. Comparing with a fresh parse keeps the test
    // independent of its wording.
    EXPECT_EQ(pages.error(), network::Url::parse("no-scheme.example").error());
    EXPECT_EQ(config.urls.value, urls);
    // A failed call still changes the config: the limits already hold the reply's values, 40000 in
    // place of 30000, while the addresses stay as configured. A caller must not take failure to
    // mean that nothing was written.
    EXPECT_EQ(config.globalTimeout.value, 40000u);
    EXPECT_EQ(config.minTimeBetweenUrlsStarts.value, 250u);
}

}  // namespace
