// The save-result document as the results queue keeps it: written to compact
// text and read back into an equal record, the golden text of an empty
// document, and the texts a stored document must refuse or tolerate.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/web_service/requests/save_result_request.h"
#include "full_document.h"
#include "message_text.h"

namespace {

namespace ws = web_service;
namespace save_result = web_service::save_result;
using nlohmann::json;

TEST(SaveResultDocumentTest, WritingThenReadingGivesTheSameDocument) {
    const auto document = request_test::full_document();
    const auto text = save_result::serialize(document);
    ASSERT_TRUE(text.has_value()) << text.error();
    const auto back = save_result::parse(*text);
    ASSERT_TRUE(back.has_value()) << back.error();
    EXPECT_EQ(*back, document);
    // And the text of the copy is the text that was stored.
    EXPECT_EQ(save_result::serialize(*back), text);
}

TEST(SaveResultDocumentTest, EmptyDocumentStillWritesItsPlainMembersAndParts) {
    EXPECT_EQ(
        save_result::serialize(save_result::Request{}).value(),
        R"({"browseResult":{"browsedURLs":[],"bytesTransferred":0,"performanceRateAvg":0.0,)"
        R"("status":"OK","timeElapsed":0},"bytesTransferred":0,"engineVersion":"",)"
        R"("globalStatus":"OK","os":"","osCodeName":"","osFlavor":"","osType":"","osVersion":"",)"
        R"("scenarioMetadata":"","scenarioRunId":"","speedResult":{"downloadConnections":0,)"
        R"("downloadDuration":0,"downloadSpeedAvg":0,"downloadSpeedMax":0,"latencyAvg":0.0,)"
        R"("latencyJitter":0.0,"latencyMedian":0.0,"latencyMin":0.0,"latencySamples":0,)"
        R"("poolAutoSelect":false,"poolId":0,"serverUsage":[],"status":"OK",)"
        R"("uploadCacheDuration":0,"uploadConnections":0,"uploadDuration":0,)"
        R"("uploadSpeedAvg":0,"uploadSpeedMax":0},"streamResult":{"bytesTransferred":0,)"
        R"("injectionVersion":"","performanceRateAvg":0.0,"player":"","playerVersion":"",)"
        R"("status":"OK","streamFetchMode":"none","streamMode":"player","timeElapsed":0,)"
        R"("watchedVideos":[]}})");
}

TEST(SaveResultDocumentTest, TheRequestBodyCarriesTheDocumentsMembersInByteOrder) {
    auto document = request_test::full_document();
    const auto body = request_test::body_text(document);
    // Capitals sort first: "mobileAPN" before "mobileArfcnEnd".
    EXPECT_LT(body.find("\"mobileAPN\""), body.find("\"mobileArfcnEnd\""));
    EXPECT_NE(body.find(R"("networkName":"home )"
                        "\xe2\x9c\x93"
                        R"(")"),
              std::string::npos);  // raw UTF-8, not escaped
    EXPECT_NE(body.find(R"("locationStart":{"accuracy":12.9,)"), std::string::npos);
}

TEST(SaveResultDocumentTest, ANumberThatIsNotFiniteComesBackAsZeroOrEmpty) {
    save_result::Request document;
    document.speedResult.latencyAvg = std::numeric_limits<double>::quiet_NaN();
    document.speedResult.downloadLoadedLatency = std::numeric_limits<double>::infinity();
    const auto text = save_result::serialize(document).value();
    EXPECT_NE(text.find(R"("latencyAvg":null)"), std::string::npos);
    const auto back = save_result::parse(text).value();
    EXPECT_EQ(back.speedResult.latencyAvg, 0.0);
    EXPECT_FALSE(back.speedResult.downloadLoadedLatency.has_value());
}

TEST(SaveResultDocumentTest, StoredTextsThatReadOrFail) {
    json stored;
    to_json(stored, request_test::full_document());

    struct Case {
        const char* name;
        void (*change)(json&);
        const char* failure;  // nullptr: reads back equal
    };
    const Case cases[] = {
        {"a token key is ignored", [](json& d) { d["token"] = "t"; }, nullptr},
        {"a missing plain member", [](json& d) { d.erase("osFlavor"); },
         "[json.exception.out_of_range.403] key 'osFlavor' not found"},
        {"a missing member of a part", [](json& d) { d["speedResult"].erase("poolAutoSelect"); },
         "[json.exception.out_of_range.403] key 'poolAutoSelect' not found"},
        {"a word outside its vocabulary", [](json& d) { d["globalStatus"] = "ok"; },
         "no enum from name: ok"},
        {"a member its reader refuses", [](json& d) { d["bytesTransferred"] = json::object(); },
         "[json.exception.type_error.302] type must be number, but is object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json changed = stored;
        c.change(changed);
        const auto back = save_result::parse(changed.dump());
        if (c.failure == nullptr) {
            ASSERT_TRUE(back.has_value()) << back.error();
            EXPECT_EQ(*back, request_test::full_document());
        } else {
            ASSERT_FALSE(back.has_value());
            EXPECT_EQ(back.error(), c.failure);
        }
    }
    EXPECT_FALSE(save_result::parse("{} // comment").has_value());
    EXPECT_FALSE(save_result::parse("not json").has_value());
}

// A stored row is read like a reply: a text member nested beyond the limit
// makes the row unreadable (the queue then drops it) rather than exhausting
// the stack when the member is written back as text.
TEST(SaveResultDocumentTest, NestingBeyondTheLimitDoesNotRead) {
    json stored;
    to_json(stored, request_test::full_document());
    stored["scenarioMetadata"] = "@";
    std::string text = stored.dump();
    const std::string deep =
        R"({"a":)" + std::string(200'000, '[') + std::string(200'000, ']') + "}";
    text.replace(text.find(R"("@")"), 3, deep);

    const auto back = save_result::parse(text);
    ASSERT_FALSE(back.has_value());
    EXPECT_TRUE(back.error().starts_with("[json.exception.parse_error.101]")) << back.error();
}

TEST(SaveResultDocumentTest, TextThatIsNotUtf8CannotBeStored) {
    save_result::Request document;
    document.os = "\xff";
    const auto text = save_result::serialize(document);
    ASSERT_FALSE(text.has_value());
    EXPECT_NE(text.error().find("type_error.316"), std::string::npos);
}

// The queue and the pipeline move documents between frames; the source must
// stay a valid, emptied record.
TEST(SaveResultDocumentTest, AMovedDocumentLeavesAnEmptiedSource) {
    auto source = request_test::full_document();
    const auto moved = std::move(source);
    EXPECT_EQ(moved, request_test::full_document());
    EXPECT_TRUE(source.engineVersion.empty());
    EXPECT_TRUE(source.speedResult.serverUsage.empty());
    ASSERT_TRUE(source.hwBrand.has_value());  // present optionals stay present, emptied
    EXPECT_TRUE(source.hwBrand->empty());
    source = request_test::full_document();  // and can be assigned again
    EXPECT_EQ(source, moved);
}

}  // namespace
