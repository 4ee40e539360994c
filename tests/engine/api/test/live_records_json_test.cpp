// The JSON documents of the live test records: the keys each record writes
// (optional parts only when present), how present keys of each kind are read,
// the whole HTTP status of an ISP API exchange, and the documents that the
// streaming player page sends.
#include <gtest/gtest.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/api/record/record_json.h"
#include "engine/api/test/test.h"
#include "engine/api/test/test_data.h"
#include "live_samples.h"

namespace {

namespace pimpl = zelto::pimpl;
using nlohmann::json;

// Replaces every "<pool>" and "<server>" by the default text of that record.
std::string with_defaults(std::string text) {
    // The default texts of the pool and the server are taken from the records themselves, so a
    // change in those records does not break the texts listed in this test.
    const std::pair<std::string, std::string> parts[] = {
        {"<pool>", zelto::InfoPool().toJson()}, {"<server>", zelto::InfoServer().toJson()}};
    for (const auto& [placeholder, part] : parts) {
        // Searches from the start after each replacement until none is left. This ends only
        // because the inserted text does not contain its own placeholder.
        for (auto at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder)) {
            text.replace(at, placeholder.size(), part);
        }
    }
    return text;
}

// The text is produced by a function, so the record is built and written only when its case runs,
// under the trace that names it.
struct DefaultText {
    std::string_view record;
    std::function<std::string()> written;
    std::string_view text;
};

// Builds a fresh handle at each call, so no state passes from one case to another.
template <class R>
std::function<std::string()> default_of() {
    return [] { return R().toJson(); };
}

// Whole texts are compared, not parsed values, which also pins the number type of each key:
// parsed, 0 and 0.0 would be equal, but as text a floating-point field must give 0.0 and an
// integer field 0. A field that changes its type fails here.
TEST(LiveRecordsJsonTest, DefaultRecordsWriteTheseTexts) {
    // Keys stand in alphabetical order, as the JSON library sorts them. Optional parts do not
    // appear at all: the speed text has no download, upload or latency, and the ISP API text has
    // neither exchange. Empty lists and maps, in contrast, are written as [] and {}. A new field
    // must be put in its sorted place.
    const DefaultText cases[] = {
        {"TestSpeed", default_of<zelto::TestSpeed>(),
         R"({"ipDefaultStack":0,"pool":<pool>,"sourcePortRangeMax":0,"sourcePortRangeMin":0,)"
         R"("status":1000})"},
        {"TestSpeedDownload", default_of<zelto::TestSpeedDownload>(),
         R"({"averageExcludingSlowStart":0.0,"averageIncludingSlowStart":0.0,"bytesTransferred":0,)"
         R"("connectionTime":0,"duration":0,"handshakeTime":0,"peak":0.0,"samples":[],)"
         R"("serverIdentifiers":[],"serversStats":[],"slowStartDuration":0,"tcpLoadedJitter":0.0,)"
         R"("tcpLoadedLatency":0.0,"tcpPacketLoss":0.0,"threads":0})"},
        {"TestSpeedUpload", default_of<zelto::TestSpeedUpload>(),
         R"({"averageExcludingSlowStart":0.0,"averageIncludingSlowStart":0.0,"bytesTransferred":0,)"
         R"("connectionTime":0,"duration":0,"handshakeTime":0,"peak":0.0,"samples":[],)"
         R"("serverIdentifiers":[],"serversStats":[],"slowStartDuration":0,"tcpLoadedJitter":0.0,)"
         R"("tcpLoadedLatency":0.0,"threads":0})"},
        {"TestSpeedLatency", default_of<zelto::TestSpeedLatency>(),
         R"({"average":0.0,"jitter":0.0,"median":0.0,"minimum":0.0,"samples":[],)"
         R"("serverIdentifiers":[],"serversStats":[]})"},
        {"TestBitrateSample", default_of<zelto::TestBitrateSample>(),
         R"({"bitrate":0.0,"bytesTransferred":0,"duration":0,"sizeProgressIncludingSlowStart":0.0,)"
         R"("slowStartPeriod":false,"timeProgressExcludingSlowStart":0.0,)"
         R"("timeProgressIncludingSlowStart":0.0})"},
        {"TestLatencySample", default_of<zelto::TestLatencySample>(),
         R"({"latency":0.0,"progress":0.0,"status":1000})"},
        {"TestServerBitrateStats", default_of<zelto::TestServerBitrateStats>(),
         R"({"averageExcludingSlowStart":0.0,"averageIncludingSlowStart":0.0,"bytesTransferred":0,)"
         R"("peak":0.0,"samples":[],"server":<server>,"tag":"","tcpInfo":"","tcpLoadedJitter":0.0,)"
         R"("tcpLoadedLatency":0.0,"tcpPacketLoss":0.0})"},
        {"TestServerLatencyStats", default_of<zelto::TestServerLatencyStats>(),
         R"({"average":0.0,"jitter":0.0,"minimum":0.0,"samples":[],"server":<server>,"tag":""})"},
        {"TestBrowse", default_of<zelto::TestBrowse>(),
         R"({"bytesTransferred":0,"globalProgress":0.0,"ipDefaultStack":0,)"
         R"("performanceRateAverage":0.0,"samples":[],"status":1000,"timeBeforeNextUrl":0,)"
         R"("timeElapsed":0})"},
        {"TestBrowseSample", default_of<zelto::TestBrowseSample>(),
         R"({"bytesTransferred":0,"firstContentfulPaint":0,"loadingTime":0,"performanceRate":0.0,)"
         R"("progress":0.0,"status":1000,"url":"","urlId":0})"},
        {"TestStream", default_of<zelto::TestStream>(),
         R"({"bytesTransferred":0,"code":"","currentLoadingProgress":0.0,)"
         R"("currentPlayingProgress":0.0,"globalProgress":0.0,"ipDefaultStack":0,)"
         R"("performanceRateAverage":0.0,"player":"","playerVersion":"","provider":4500,)"
         R"("samples":[],"status":1000,"timeBeforeNextResolution":0,"timeElapsed":0,"videoId":0})"},
        {"TestStreamSample", default_of<zelto::TestStreamSample>(),
         R"({"bufferingCount":0,"bufferingTime":0,"bytesTransferred":0,"codec":"",)"
         R"("codecFeatures":"","codecId":"","fps":0,"height":0,"loadingTime":0,)"
         R"("performanceRate":0.0,"playingTime":0,"progress":0.0,"resolution":0,"serverHost":"",)"
         R"("status":1000,"transport":"","width":0})"},
        {"TestIspApi", default_of<zelto::TestIspApi>(),
         R"({"apiSpec":"","authError":"","authStatus":"","authStatusCode":0,"authTime":0,)"
         R"("ipv4":"","ipv6":""})"},
        {"TestIspApiUrlResp", default_of<zelto::TestIspApiUrlResp>(),
         R"({"body":"","headers":{},"method":"","statusCode":0,"statusMessage":"","time":0,)"
         R"("url":""})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // The placeholders are filled in before the comparison, and texts without any pass through
        // unchanged.
        EXPECT_EQ(c.written(), with_defaults(std::string(c.text)));
    }
}

// Gives only the top-level keys, in the sorted order in which the JSON library keeps them. The
// expected lists must therefore be sorted too.
std::vector<std::string> keys_of(const std::string& text) {
    const json document = json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : document.items()) {
        keys.push_back(key);
    }
    return keys;
}

// Starts with a test that has no optional part and adds some step by step. Checking the full key
// list each time shows both that a present part is written and that the others are still left out.
TEST(LiveRecordsJsonTest, ATestWritesItsPartsOnlyWhenPresent) {
    pimpl::Test test;
    // The view points at the local data, so the parts added to it later show up in the next view
    // without any copying.
    EXPECT_EQ(keys_of(zelto::Test(&test).toJson()),
              (std::vector<std::string>{"config", "globalBytesTransferred", "globalStatus",
                                        "interruptEvent", "interruptStep", "interrupted", "running",
                                        "step", "timeBeforeNextTest"}));
    // The config is no optional part: it is written even for a default test, with the same content
    // as a default TestConfig.
    EXPECT_EQ(json::parse(zelto::Test(&test).toJson())["config"],
              json::parse(zelto::TestConfig().toJson()));

    // An empty but present part is enough for its key to appear. The nine keys become eleven, with
    // browse and ispApi sorted in between, while speed and stream stay away.
    test.browse.emplace();
    test.ispApi.emplace();
    EXPECT_EQ(
        keys_of(zelto::Test(&test).toJson()),
        (std::vector<std::string>{"browse", "config", "globalBytesTransferred", "globalStatus",
                                  "interruptEvent", "interruptStep", "interrupted", "ispApi",
                                  "running", "step", "timeBeforeNextTest"}));

    pimpl::TestSpeed speed;
    // Only the latency phase is present, so its key appears without download and upload.
    speed.latency.emplace();
    EXPECT_EQ(keys_of(zelto::TestSpeed(&speed).toJson()),
              (std::vector<std::string>{"ipDefaultStack", "latency", "pool", "sourcePortRangeMax",
                                        "sourcePortRangeMin", "status"}));

    pimpl::TestIspApi isp;
    // The end exchange can be present without the start exchange, as each is written on its own
    // account.
    isp.apiEndResp.emplace();
    EXPECT_EQ(keys_of(zelto::TestIspApi(&isp).toJson()),
              (std::vector<std::string>{"apiEndResp", "apiSpec", "authError", "authStatus",
                                        "authStatusCode", "authTime", "ipv4", "ipv6"}));
}

// Reads a document as the record D and gives what the record then writes, or
// the error text.
using Reader = std::function<std::expected<json, std::string>(const std::string&)>;

// Hides the record type behind a plain function, so that cases for different records fit in one
// table.
template <class D>
Reader reader_of() {
    return [](const std::string& text) -> std::expected<json, std::string> {
        // The data is parsed directly, without a handle, so the editable lock plays no part in
        // these cases.
        auto data = pimpl::parse_record_json<D>(text);
        if (!data) {
            return std::unexpected(data.error());
        }
        json written;
        // Writing the data back lets a case look at any field by its path. The result also holds
        // the defaults of keys that the document did not give, which is how the default cases can
        // be checked.
        to_json(written, *data);
        return written;
    };
}

struct ReadCase {
    // Also serves as the name of the generated test, so it must be unique in the table and made of
    // letters, digits and underscores only.
    std::string_view label;
    Reader read;
    std::string_view document;
    // Where to look in what the record writes back and what must be there
    // ("absent": nothing); with an empty pointer, a text the error holds.
    std::string_view pointer;
    // For a pointer that is given, this is JSON text, so a string value needs its own quotes: the
    // empty name is written as "" and not as nothing.
    std::string_view expected;
};

// The fixture holds no state; it exists only to carry the parameter.
class LiveRecordsReadingTest : public testing::TestWithParam<ReadCase> {};

TEST_P(LiveRecordsReadingTest, ReadsByTheKindOfItsKey) {
    const auto& c = GetParam();
    const auto result = c.read(std::string(c.document));
    // An empty pointer marks a document that must be refused. In JSON pointer syntax it would mean
    // the whole document, so a case cannot compare the complete output that way.
    if (c.pointer.empty()) {
        ASSERT_FALSE(result.has_value()) << result->dump();
        // The message is searched for a part of its text, because the JSON library puts more
        // around it.
        EXPECT_NE(result.error().find(c.expected), std::string::npos) << result.error();
        return;
    }
    ASSERT_TRUE(result.has_value()) << result.error();
    const json::json_pointer pointer{std::string(c.pointer)};
    // The bare word is not valid JSON, so it cannot be mistaken for an expected value.
    if (c.expected == "absent") {
        EXPECT_FALSE(result->contains(pointer)) << result->dump();
    } else {
        // Checked before at(), which would throw for a missing path; this way the failure shows
        // the written document.
        ASSERT_TRUE(result->contains(pointer)) << result->dump();
        // Both sides are JSON values here, so spacing and key order in the expected text do not
        // matter.
        EXPECT_EQ(result->at(pointer), json::parse(c.expected));
    }
}

// How strictly a key is read depends on its kind. Optional phases take null as absent, and {} or
// [] as a default phase. Lists accept null as empty but refuse an object, text or number, and
// their elements must be objects. A single server that is no object keeps its defaults instead of
// failing. Numbers may come as decimal text, so "12.5" reads as 12.5, while texts may not come as
// numbers. An HTTP status of 65537 wraps to 65537 - 65536 = 1.
INSTANTIATE_TEST_SUITE_P(
    LiveRecords, LiveRecordsReadingTest,
    testing::Values(
        ReadCase{"NullPhaseIsAbsent", reader_of<pimpl::TestSpeed>(), R"({"download":null})",
                 "/download", "absent"},
        ReadCase{"EmptyObjectGivesDefaultPhase", reader_of<pimpl::TestSpeed>(),
                 R"({"download":{}})", "/download/samples", "[]"},
        ReadCase{"EmptyArrayGivesDefaultPhase", reader_of<pimpl::TestSpeed>(), R"({"upload":[]})",
                 "/upload/threads", "0"},
        ReadCase{"NestedKeysAreReadAtEveryDepth", reader_of<pimpl::Test>(),
                 R"({"speed":{"latency":{"samples":[{"status":1001,"latency":"12.5"}]}}})",
                 "/speed/latency/samples/0", R"({"latency":12.5,"progress":0.0,"status":1001})"},
        ReadCase{"AnExchangeIsPresentOnlyWhenGiven", reader_of<pimpl::Test>(),
                 R"({"ispApi":{"apiStartResp":{"statusCode":404}}})", "/ispApi/apiEndResp",
                 "absent"},
        ReadCase{"NullConfigIsTheDefaultConfig", reader_of<pimpl::Test>(), R"({"config":null})",
                 "/config/type", "7"},
        ReadCase{"NullSamplesAreEmpty", reader_of<pimpl::TestBrowse>(), R"({"samples":null})",
                 "/samples", "[]"},
        ReadCase{"AnObjectElementIsADefaultSample", reader_of<pimpl::TestBrowse>(),
                 R"({"samples":[{}]})", "/samples/0/status", "1000"},
        ReadCase{"ANumberElementIsRefused", reader_of<pimpl::TestBrowse>(), R"({"samples":[7]})",
                 "", "type must be object, but is number"},
        ReadCase{"SamplesMustBeAnArray", reader_of<pimpl::TestBrowse>(), R"({"samples":{}})", "",
                 "type must be array, but is object"},
        ReadCase{"SamplesGivenAsTextFail", reader_of<pimpl::TestStream>(), R"({"samples":"720"})",
                 "", "type must be array, but is string"},
        ReadCase{"ServerStatsMustBeAnArray", reader_of<pimpl::TestSpeedLatency>(),
                 R"({"serversStats":3})", "", "type must be array, but is number"},
        ReadCase{"ServerIsReadAsARecord", reader_of<pimpl::TestServerBitrateStats>(),
                 R"({"server":{"serverId":5}})", "/server/serverId", "5"},
        ReadCase{"AServerThatIsNoObjectKeepsItsDefaults",
                 reader_of<pimpl::TestServerLatencyStats>(), R"({"server":"s1"})", "/server/name",
                 R"("")"},
        ReadCase{"NumbersAreReadFromDecimalText", reader_of<pimpl::TestStream>(),
                 R"({"videoId":"42"})", "/videoId", "42"},
        ReadCase{"NumberKeysRefuseObjects", reader_of<pimpl::TestBrowseSample>(), R"({"urlId":{}})",
                 "", "type must be number, but is object"},
        ReadCase{"UploadHasNoPacketLoss", reader_of<pimpl::TestSpeedUpload>(),
                 R"({"tcpPacketLoss":5,"threads":2})", "/tcpPacketLoss", "absent"},
        ReadCase{"IdentifiersMustBeTexts", reader_of<pimpl::TestSpeedDownload>(),
                 R"({"serverIdentifiers":["a",1]})", "", "type must be string, but is number"},
        ReadCase{"HeadersComeBackByName", reader_of<pimpl::TestIspApiUrlResp>(),
                 R"({"headers":{"b":"2","A":"1"}})", "/headers", R"({"A":"1","b":"2"})"},
        ReadCase{"HeaderValuesMustBeTexts", reader_of<pimpl::TestIspApiUrlResp>(),
                 R"({"headers":{"A":1}})", "", "type must be string, but is number"},
        ReadCase{"StatusCodeKeepsItsWholeValue", reader_of<pimpl::TestIspApiUrlResp>(),
                 R"({"statusCode":"404"})", "/statusCode", "404"},
        ReadCase{"StatusCodeIsSixteenBitsWide", reader_of<pimpl::TestIspApiUrlResp>(),
                 R"({"statusCode":65537})", "/statusCode", "1"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.label); });

TEST(LiveRecordsJsonTest, AnExchangeKeepsItsWholeHttpStatus) {
    // 404 and 599 do not fit 8 bits; 257 would fold onto the time-out marker 1.
    for (const std::uint16_t status : {200, 257, 404, 511, 599, 1, 2}) {
        SCOPED_TRACE(status);
        const auto engine = live_samples::sample_exchange(status);
        const zelto::TestIspApiUrlResp view(&engine);
        // The getter and the JSON are checked separately, since either could narrow the value on
        // its own.
        EXPECT_EQ(view.statusCode(), status);
        EXPECT_EQ(json::parse(view.toJson())["statusCode"], status);

        // Completes the round trip: the text written by the locked view is read into an editable
        // record, so a loss in the reader would show as well.
        zelto::TestIspApiUrlResp read;
        ASSERT_TRUE(read.fromJson(view.toJson()));
        EXPECT_EQ(read.statusCode(), status);
    }
}

// The streaming player page reports the stream and each new sample as record
// JSON; the engine reads them with the record readers.
TEST(LiveRecordsJsonTest, ReadsThePlayerPagesDocuments) {
    // The number arrives as text in one key and as a plain number in another, and both must end up
    // in numeric fields: "720" gives the resolution 720.
    const auto sample = pimpl::parse_record_json<pimpl::TestStreamSample>(
        R"({"status":1000,"progress":50,"resolution":"720"})");
    ASSERT_TRUE(sample.has_value()) << sample.error();
    EXPECT_EQ(sample->resolution, 720);
    EXPECT_EQ(sample->progress, 50);
    // Keys missing from the document leave an empty text and a zero, not an error.
    EXPECT_EQ(sample->codec, "");
    EXPECT_EQ(sample->bufferingCount, 0);
    // Parsed data starts out locked, in contrast to a default handle, whose data is editable.
    EXPECT_FALSE(sample->editable) << "fresh from the reader, as the engine keeps it";

    // The document mixes all that a page may send: numbers as text, a nested sample, and the key
    // pageState, for which the record has no field. An unknown key is passed over and does not
    // make the read fail.
    const auto stream = pimpl::parse_record_json<pimpl::TestStream>(
        R"({"player":"chromium","playerVersion":"120.0.6099.224","provider":4502,)"
        R"("code":"abc","videoId":"42","currentPlayingProgress":12.5,"pageState":"playing",)"
        R"("samples":[{"status":1001,"resolution":1080,"fps":"60","bytesTransferred":123}]})");
    ASSERT_TRUE(stream.has_value()) << stream.error();
    EXPECT_EQ(stream->player, "chromium");
    // The number 4502 turns into the enum value, just as the provider is written as a number.
    EXPECT_EQ(stream->provider, zelto::StreamProviderType::Youtube);
    EXPECT_EQ(stream->videoId, 42u);
    EXPECT_EQ(stream->currentPlayingProgress, 12.5);
    EXPECT_EQ(stream->status, zelto::TestStatusNone) << "keys the page leaves out keep defaults";
    // The size has to be certain before the element is accessed, so this stops the test on a
    // mismatch.
    ASSERT_EQ(stream->samples.size(), 1u);
    EXPECT_EQ(stream->samples[0].status, zelto::TestStatusOk);
    EXPECT_EQ(stream->samples[0].fps, 60);
    EXPECT_EQ(stream->samples[0].bytesTransferred, 123u);
    // The lock is checked on the nested sample as well, because each record carries its own flag.
    EXPECT_FALSE(stream->samples[0].editable);

    // One key of the wrong kind makes the whole read fail, even though the status before it is
    // valid: the caller gets an error text and no half-filled sample.
    const auto broken =
        pimpl::parse_record_json<pimpl::TestStreamSample>(R"({"status":1001,"codec":5})");
    ASSERT_FALSE(broken.has_value());
    EXPECT_NE(broken.error().find("type must be string, but is number"), std::string::npos);
}

}  // namespace
