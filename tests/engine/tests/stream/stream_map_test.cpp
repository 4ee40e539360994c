// The web service's stream lists as the run's streams: a list is taken whole
// or refused whole, each entry's fields land where the samples read them.
#include "engine/tests/stream/stream_map.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/web_service/replies/parse_reply.h"
#include "support/log_capture.h"

namespace test_manager::stream {
namespace {

// The width follows from the height by integer division, so 720 gives 1280 and 480 gives 853. The
// optional members Codec, CodecFeatures and Manifest are left out, and a test that needs one adds
// it to the returned object.
nlohmann::json listed_stream(const std::string& url, int height) {
    return {{"CodecId", "vp09.00.10.08"}, {"CodecName", "vp9"}, {"Fps", 30},
            {"Width", height * 16 / 9},   {"Height", height},   {"URL", url}};
}

// Reading the document and mapping it are separate steps. value() throws if the document does not
// read as a Reply, so a nullopt that a test sees afterwards comes from toStreamMap and not from
// the parsing.
template <typename Reply>
Reply stream_list(const nlohmann::json& document) {
    return web_service::read_reply_document<Reply>(document).value();
}

TEST(StreamMapTest, AGetStreamsReplyListsItsStreamsByResolution) {
    nlohmann::json reply = {{"Duration", 3},
                            {"DashManifestURL", "http://m.example/manifest.mpd"},
                            {"AStream720p", listed_stream("http://m.example/720", 720)},
                            {"AStream1080p", listed_stream("http://m.example/1080", 1080)}};
    // Only the 720 entry gets the optional members. The 1080 entry goes without them, so one reply
    // shows both a codec that is carried over and one that stays nullopt.
    reply["AStream720p"]["Codec"] = "vp9 profile 0";
    reply["AStream720p"]["Manifest"] = "<MPD/>";

    const auto map = toStreamMap(stream_list<web_service::get_streams::Response>(reply));

    ASSERT_TRUE(map.has_value());
    ASSERT_EQ(map->size(), 2U);
    const StreamInfo& info = map->at(720);
    EXPECT_EQ(info.codecId, "vp09.00.10.08");
    EXPECT_EQ(info.codecName, "vp9");
    EXPECT_EQ(info.codec, "vp9 profile 0");
    // A member the reply does not have stays nullopt and does not become an empty text.
    EXPECT_EQ(info.codecFeatures, std::nullopt);
    EXPECT_EQ(info.fps, 30);
    EXPECT_EQ(info.width, 1280U);
    EXPECT_EQ(info.height, 720U);
    EXPECT_EQ(info.url->text(), "http://m.example/720");
    EXPECT_EQ(info.manifest, "<MPD/>");
    EXPECT_EQ(map->at(1080).codec, std::nullopt);
}

TEST(StreamMapTest, OneUnusableEntryRefusesTheWholeList) {
    zelto_test::LogCapture logs;
    struct Case {
        const char* name;
        nlohmann::json reply;
        const char* log;
    };
    // Each list pairs a usable entry with a bad one. The nullopt therefore shows that the good
    // entry is given up too, and not only that the bad one is skipped.
    const std::vector<Case> cases{
        {"a stream given as a text",
         {{"AStream144p", listed_stream("http://m.example/144", 144)},
          {"AStream360p", "http://m.example/360"}},
         "[streaming] [error] stream config has invalid type, should be struct"},
        {"an address that does not parse",
         {{"AStream240p", listed_stream("http://m.example/240", 240)},
          {"AStream4320p", listed_stream("not an address", 4320)}},
         "[streaming] [error] invalid url not an address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line logged by the case before could satisfy the check below.
        logs.clear();
        EXPECT_EQ(toStreamMap(stream_list<web_service::get_streams::Response>(c.reply)),
                  std::nullopt);
        EXPECT_TRUE(logs.contains(c.log));
    }
}

// The third key, AStream720p, belongs to the other reply type. It is passed over without refusing
// the list, so three entries give a map of two.
TEST(StreamMapTest, AGetStreamsMpdReplyListsItsOwnKeys) {
    const nlohmann::json reply = {{"Stream144p", listed_stream("http://m.example/a", 144)},
                                  {"Stream2160p", listed_stream("http://m.example/b", 2160)},
                                  {"AStream720p", listed_stream("http://m.example/c", 720)}};

    const auto map = toStreamMap(stream_list<web_service::get_streams_mpd::Response>(reply));

    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->size(), 2U);
    EXPECT_EQ(map->at(2160).url->text(), "http://m.example/b");

    // An empty address counts as one that does not parse, and as the only entry it still gives
    // nullopt, not an empty map.
    const nlohmann::json refused = {{"Stream480p", listed_stream("", 480)}};
    EXPECT_EQ(toStreamMap(stream_list<web_service::get_streams_mpd::Response>(refused)),
              std::nullopt);
}

TEST(StreamMapTest, AnEntryReplacesWhatItsResolutionHeld) {
    StreamMap map;
    // Both fields are seeded because the new entry has neither. Were the entry merged into the old
    // record, "old" and "hdr" would survive; nullopt in both shows that the record is replaced
    // whole.
    map[360].codec = "old";
    map[360].codecFeatures = "hdr";
    auto entry = web_service::read_reply_document<web_service::Stream>(
                     listed_stream("http://m.example/360", 360))
                     .value();

    EXPECT_TRUE(addStreamInfo(entry, map, 360));
    EXPECT_EQ(map.at(360).codec, std::nullopt);
    EXPECT_EQ(map.at(360).codecFeatures, std::nullopt);

    entry.url = "no address";
    EXPECT_FALSE(addStreamInfo(entry, map, 720));
    // The refusal comes before the map is touched: a lookup with operator[] ahead of the address
    // check would have left an empty 720 record behind.
    EXPECT_FALSE(map.contains(720));
}

}  // namespace
}  // namespace test_manager::stream
