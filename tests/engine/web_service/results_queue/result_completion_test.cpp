// What an accepted upload writes into the last result: every member the reply
// carries, nothing the reply lacks, and the share addresses only all together.
#include "engine/web_service/results_queue/result_completion.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/web_service/replies/parse_reply.h"

namespace {

using nlohmann::json;

// Builds the reply through the JSON reader, so the tests use the service's member names. The
// result is taken unchecked: body has to be a readable reply.
web_service::save_result::Response reply_of(const json& body) {
    return web_service::read_reply_document<web_service::save_result::Response>(body).value();
}

json full_reply() {
    const json stats = {{"UpdateDate", "2024-03-01T10:00:00"},
                        {"Samples", 12},
                        {"ISP", "Loopback Networks"},
                        {"ISPColor", "#00ff00"},
                        {"DownloadAvg", 90000}};
    return {{"Status", "OK"},
            {"GlobalStatus", "OK"},
            {"ResultId", 9},
            {"ResultKey", "key-9"},
            {"Score", 3100},
            {"ResultURL", "https://r/9"},
            {"SharePictureURL", "https://r/9.png"},
            {"FBPictureURL", "https://r/9-fb.png"},
            {"TweetURL", "https://r/9-tw"},
            {"StatsCountry", json::array({stats, stats})},
            {"StatsAal1", json::array({stats})},
            {"RecordCountry", {{"Date", "2024-03-01T10:00:00"}, {"ISP", "A"}, {"Value", 1.5}}},
            {"RecordAal1", {{"Date", "2024-03-02T10:00:00"}, {"ISP", "B"}, {"Value", 2.5}}},
            {"Nominatim", {{"Aal1", "IDF"}, {"Locality", "Paris"}}},
            {"MetaData", "m"}};
}

// A result as the engine holds it before the upload, with values an absent
// reply member must leave alone.
zelto::pimpl::TestResult earlier_result() {
    // Only the result address of the share is set, and the id, score, lists and records stay at
    // their defaults.
    zelto::pimpl::TestResult result;
    result.resultKey = "earlier";
    result.share.emplace().resultUrl = "https://earlier";
    result.metadata = "earlier";
    return result;
}

TEST(ResultCompletionTest, EveryMemberOfTheReplyReachesTheResult) {
    auto result = earlier_result();

    core::complete_result(result, reply_of(full_reply()));

    EXPECT_EQ(result.resultId, 9u);
    EXPECT_EQ(result.resultKey, "key-9");
    EXPECT_EQ(result.score, 3100u);
    // Asserted rather than expected, because the lines below dereference it; the same holds for
    // the records and the geocoding.
    ASSERT_TRUE(result.share);
    EXPECT_EQ(result.share->resultUrl, "https://r/9");
    EXPECT_EQ(result.share->pictureUrl, "https://r/9.png");
    EXPECT_EQ(result.share->facebookUrl, "https://r/9-fb.png");
    EXPECT_EQ(result.share->twitterUrl, "https://r/9-tw");
    EXPECT_EQ(result.countryStats.size(), 2u);
    ASSERT_EQ(result.localStats.size(), 1u);
    EXPECT_EQ(result.localStats[0].samples, 12u);
    ASSERT_TRUE(result.countryRecord && result.localRecord);
    EXPECT_EQ(result.countryRecord->value, 1.5);
    EXPECT_EQ(result.localRecord->isp, "B");
    ASSERT_TRUE(result.locationGeocoding);
    EXPECT_EQ(result.locationGeocoding->aal1, "IDF");
    EXPECT_EQ(result.locationGeocoding->locality, "Paris");
    // The reply has a Nominatim object without these two members, so they come out as empty
    // strings and the object is still taken over.
    EXPECT_EQ(result.locationGeocoding->country, "");
    EXPECT_EQ(result.locationGeocoding->fullAddress, "");
    EXPECT_EQ(result.metadata, "m");
}

TEST(ResultCompletionTest, MembersTheReplyLacksLeaveTheResultAlone) {
    struct Case {
        const char* name;
        // Top-level key erased from the full reply; each case lacks just this one.
        const char* removed;
    };
    const Case cases[] = {
        {"no tweet address", "TweetURL"},
        {"no share picture", "SharePictureURL"},
        {"no key", "ResultKey"},
        {"no metadata", "MetaData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json body = full_reply();
        body.erase(c.removed);
        // Made anew for each case, since complete_result changes it in place and an earlier case's
        // values would hide a failure.
        auto result = earlier_result();

        core::complete_result(result, reply_of(body));

        const bool share_complete = body.contains("TweetURL") && body.contains("SharePictureURL");
        EXPECT_EQ(result.share->resultUrl, share_complete ? "https://r/9" : "https://earlier");
        EXPECT_EQ(result.resultKey, body.contains("ResultKey") ? "key-9" : "earlier");
        EXPECT_EQ(result.metadata, body.contains("MetaData") ? "m" : "earlier");
    }

    // The smallest reply, two status members only, must change nothing. Comparing the whole result
    // also covers what the cases above do not look at, such as the id, score, statistics and
    // records.
    auto result = earlier_result();
    core::complete_result(result, reply_of({{"Status", "OK"}, {"GlobalStatus", "OK"}}));
    EXPECT_EQ(result, earlier_result());
}

}  // namespace
