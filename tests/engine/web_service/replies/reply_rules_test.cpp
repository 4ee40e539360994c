// Reading rules that the mutation table does not reach: one-of values,
// vocabularies, strict list elements, exact keys, the text form of errors,
// and what moving a reply leaves behind.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>

#include "engine/runtime/json/parse_document.h"
#include "engine/web_service/replies/browse_config_reply.h"
#include "engine/web_service/replies/get_pool_list_reply.h"
#include "engine/web_service/replies/get_servers_reply.h"
#include "engine/web_service/replies/hello_reply.h"
#include "engine/web_service/replies/net_info_reply.h"
#include "engine/web_service/replies/parse_reply.h"
#include "engine/web_service/replies/save_result_reply.h"
#include "engine/web_service/replies/stream_config_reply.h"
#include "engine/web_service/replies/streams_reply.h"

namespace {

namespace ws = web_service;
using nlohmann::json;

// Checks single reading rules on small documents built in place, including replies that must be
// refused. Three ways in are used: read_reply_document takes a built json value and returns a
// result, parse_reply starts from text and so also meets syntax errors and the nesting and list
// limits, and from_json fills one record directly and throws on failure. failure_of reduces a
// reading to its error message, which most refusals compare as a whole, so rewording a message
// breaks these tests. Each test builds its own input and depends on no other.
template <class R>
std::string failure_of(const json& document) {
    const auto result = ws::read_reply_document<R>(document);
    // A reading that unexpectedly succeeds yields a text that matches none of the expected
    // messages, so the comparison fails and says why.
    return result ? "no failure" : result.error().message;
}

// The message for a node that no alternative of a one-of value accepts. The ASN and resolution
// tests both compare against it.
constexpr const char* kNoVariant = "none of the variant types matching with json node";

TEST(ReplyRulesTest, AsnIsTextOrInteger) {
    // One row of the table: the node placed under ASN and its outcome. A null failure means that
    // the reply reads and expected is compared, where nullopt stands for an absent member;
    // otherwise the reading must fail with that text and expected is not looked at.
    struct Case {
        json asn;
        std::optional<ws::TextOrInteger> expected;
        const char* failure;
    };
    // The node's JSON kind decides, not its value: 3215.0 is refused although it is a whole
    // number. An empty array counts as an empty value and gives the default, an empty text,
    // whereas json{1} is the array [1] and is refused.
    const Case cases[] = {
        {"AS3215", ws::TextOrInteger(std::string("AS3215")), nullptr},
        {3215, ws::TextOrInteger(std::int32_t{3215}), nullptr},
        {4294967295u, ws::TextOrInteger(std::int32_t{-1}), nullptr},  // the low 32 bits
        {nullptr, std::nullopt, nullptr},
        {json::array(), ws::TextOrInteger(std::string()), nullptr},
        {3215.0, std::nullopt, kNoVariant},
        {true, std::nullopt, kNoVariant},
        {json{{"a", 1}}, std::nullopt, kNoVariant},
        {json{1}, std::nullopt, kNoVariant},
    };
    for (const auto& c : cases) {
        // Names the row by its node in any failure below, since all rows share the same
        // assertions.
        SCOPED_TRACE(c.asn.dump());
        const json reply = {{"DateTime", ""},
                            {"ISP", {{"IP", ""}, {"IPVersion", 4}, {"ASN", c.asn}}}};
        const auto read = ws::read_reply_document<ws::net_info::Response>(reply);
        if (c.failure) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().message, c.failure);
        } else {
            // The message after << is evaluated only if the assertion fails, so error() is not
            // touched on a successful reading.
            ASSERT_TRUE(read) << read.error().message;
            // Comparing the optionals checks presence, alternative and value in one step.
            EXPECT_EQ(read->isp.asn, c.expected);
        }
    }
}

TEST(ReplyRulesTest, ResolutionIsStreamOrText) {
    const json stream = {{"CodecId", "22"}, {"CodecName", "avc1"}, {"Fps", 25},
                         {"Width", 1280},   {"Height", 720},       {"URL", "u"}};
    auto read = ws::read_reply_document<ws::get_streams::Response>({{"AStream720p", stream}});
    ASSERT_TRUE(read);
    // Presence is tested first, because the && keeps an absent entry from being dereferenced.
    ASSERT_TRUE(read->aStream720p && std::holds_alternative<ws::Stream>(*read->aStream720p));
    EXPECT_EQ(std::get<ws::Stream>(*read->aStream720p).width, 1280u);

    read = ws::read_reply_document<ws::get_streams::Response>({{"AStream720p", json::array()}});
    ASSERT_TRUE(read && read->aStream720p);
    EXPECT_TRUE(*read->aStream720p == ws::StreamOrText{});  // a present empty stream entry

    // A number is neither a stream object nor a text, so no alternative takes it. An object is
    // different: it is committed to the stream alternative, and its failure is the stream's own
    // message, not the one-of message.
    EXPECT_EQ(failure_of<ws::get_streams::Response>({{"AStream720p", 720}}), kNoVariant);
    // An object that is no stream fails at the stream's first key.
    EXPECT_EQ(failure_of<ws::get_streams::Response>({{"AStream720p", json::object()}}),
              "[json.exception.out_of_range.403] key 'CodecId' not found");
}

TEST(ReplyRulesTest, VocabulariesMatchExactly) {
    // The null members read as their defaults, which leaves Status as the one value under test.
    json servers = {{"Status", "POOL_NOT_FOUND"},
                    {"DateTime", ""},
                    {"IP", ""},
                    {"IPVersion", 4},
                    {"Pool", nullptr},
                    {"ServerList", nullptr},
                    {"SpeedConfig", nullptr}};
    auto read = ws::read_reply_document<ws::get_servers::Response>(servers);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, ws::GetServersStatus::PoolNotFound);

    // Names are case-sensitive, and the message repeats the name exactly as it was received.
    servers["Status"] = "pool_not_found";
    EXPECT_EQ(failure_of<ws::get_servers::Response>(servers), "no enum from name: pool_not_found");

    // Status goes back to null, which reads as its default. Otherwise its bad name could be
    // reported in place of the pool's type.
    servers["Status"] = nullptr;
    // The pool is filled in so that reading gets as far as Type. The enumerator is called Os in
    // the code, but the text "OS" is not its name in a reply.
    servers["Pool"] = {{"Id", 1},
                       {"Name", ""},
                       {"Hoster", ""},
                       {"Operator", ""},
                       {"IPv6", 0},
                       {"LocationCountryIso3166", ""},
                       {"LocationCity", ""},
                       {"LocationAAL1", ""},
                       {"LocationAAL2", ""},
                       {"LocationAAL3", ""},
                       {"LocationLat", 0},
                       {"LocationLng", 0},
                       {"GlobalBandwidth", 0},
                       {"Type", "OS"},
                       {"SponsorURL", ""},
                       {"LogoURI", ""}};
    EXPECT_EQ(failure_of<ws::get_servers::Response>(servers), "no enum from name: OS");

    const json video = {{"Id", 1},   {"Provider", "url"},      {"Code", ""},
                        {"URL", ""}, {"StreamMode", "Player"}, {"StreamFetchMode", "none"}};
    // The bad name sits three levels down, in the Video of the StreamConfig of the reply. Its
    // message comes up unchanged, without a path to the key.
    EXPECT_EQ(
        failure_of<ws::get_stream_config::Response>({{"Status", "OK"},
                                                     {"DateTime", ""},
                                                     {"IP", ""},
                                                     {"IPVersion", 4},
                                                     {"StreamConfig",
                                                      {{"LoadingVideoTimeout", 1},
                                                       {"BufferingVideoTimeout", 1},
                                                       {"SkipNextVideoPR", 1},
                                                       {"MaxPlayingDuration", 1},
                                                       {"WaitBetweenQualities", 1},
                                                       {"PlayResolutions", {1080, true, 2160.9}},
                                                       {"Video", video},
                                                       {"AddHeaders", nullptr}}}}),
        "no enum from name: Player");
}

TEST(ReplyRulesTest, ListElementsAreStrictAndSingleValuesLenient) {
    // The text "2" is refused as a list element, although a single numeric member accepts a number
    // written as text, as "10" does further down.
    json hello = {{"Application", nullptr},
                  {"ISP", nullptr},
                  {"DateTime", ""},
                  {"DeleteFromHistory", {1, "2"}}};
    EXPECT_EQ(failure_of<ws::hello::Response>(hello),
              "[json.exception.type_error.302] type must be number, but is string");

    json config = {{"LoadingVideoTimeout", "10"},
                   {"BufferingVideoTimeout", 1},
                   {"SkipNextVideoPR", "12.5"},
                   {"MaxPlayingDuration", 1},
                   {"WaitBetweenQualities", 1},
                   {"PlayResolutions", {1080, true, 2160.9}},
                   {"Video", nullptr},
                   {"AddHeaders", {{"Accept", "*/*"}}}};
    ws::StreamConfig read;
    // Called directly, from_json fills the record in place and reports failure by throwing instead
    // of through a result.
    from_json(config, read);
    EXPECT_EQ(read.loadingVideoTimeout, 10u);
    EXPECT_FLOAT_EQ(read.skipNextVideoPr, 12.5f);
    // List elements refuse text but still convert other scalars: true becomes 1, and 2160.9 loses
    // its fraction to become 2160.
    EXPECT_EQ(read.playResolutions, (std::vector<std::uint16_t>{1080, 1, 2160}));

    // Header values have to be texts. The number 3 is not converted, and the whole record fails.
    config["AddHeaders"] = {{"X-Retry", 3}};
    ws::StreamConfig failed;
    EXPECT_THROW(from_json(config, failed), nlohmann::json::type_error);

    // The 64-bit reader takes digits as text but no flag.
    json api = {{"ApiSpec", ""}, {"ApiAuthStatusCode", 0}, {"ApiAuthTime", true}};
    ws::IspApi isp_api;
    // A try block is used instead of EXPECT_THROW because the wording of the error is checked too.
    // The ADD_FAILURE line is reached only if nothing was thrown.
    try {
        from_json(api, isp_api);
        ADD_FAILURE() << "a boolean ApiAuthTime read";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(),
                     "[json.exception.type_error.302] type must be number, but is boolean");
    }
}

TEST(ReplyRulesTest, KeysMatchExactly) {
    const json position = {
        {"Latitude", 1}, {"Longitude", 2}, {"RegionCode", ""}, {"CountryCode", ""}};
    // GeoIP is not the listed spelling, so the key is ignored like any unlisted one. As the member
    // is optional, the reply still reads and geoIp is simply absent.
    const auto read = ws::read_reply_document<ws::net_info::Response>(
        {{"DateTime", ""}, {"ISP", {{"IP", ""}, {"IPVersion", 4}}}, {"GeoIP", position}});
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->geoIp);

    // The same slip in a required key does fail, and the message names the listed spelling, not
    // the one received.
    EXPECT_EQ(failure_of<ws::net_info::Response>(
                  {{"datetime", ""}, {"ISP", {{"IP", ""}, {"IPVersion", 4}}}}),
              "[json.exception.out_of_range.403] key 'DateTime' not found");
}

TEST(ReplyRulesTest, DocumentsThatAreNoObjectOrNoJson) {
    // "[1]" is valid JSON, so parsing succeeds; the failure comes when the first required key is
    // looked up in an array.
    const auto array = ws::parse_reply<ws::save_result::Response>("[1]");
    ASSERT_FALSE(array);
    EXPECT_EQ(array.error().message, "[json.exception.type_error.304] cannot use at() with array");

    // The trailing // note makes the text invalid, since comments are not accepted. Only a part of
    // the message is checked below, as the rest describes the position.
    const auto text = ws::parse_reply<ws::save_result::Response>(R"({"Status": "OK"} // note)");
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().category, ws::error_category::kSerialization);
    EXPECT_EQ(text.error().code, event::compact_index(zelto::ZeltoEventNetworkWsErrorJsonParsing));
    EXPECT_NE(text.error().message.find("parse_error"), std::string::npos);

    // A record whose keys are all optional reads from anything as its defaults.
    const auto empty = ws::parse_reply<ws::get_streams_mpd::Response>("\"text\"");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(*empty == ws::get_streams_mpd::Response{});
}

// A text member may hold an object, kept as its compact text; one nested so
// deep that walking it would exhaust the stack is a JSON error of the reply,
// like text that does not parse.
TEST(ReplyRulesTest, NestingBeyondTheLimitIsAJsonError) {
    // Builds that many arrays inside one another; a depth of 3 gives [[[]]].
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    // Wraps the value in an object under Message. The final braces close that object and then the
    // reply.
    const auto reply = [](const std::string& message) {
        return R"({"Status":"OK","GlobalStatus":"","Message":{"a":)" + message + "}}";
    };
    const auto deep = ws::parse_reply<ws::save_result::Response>(reply(nested(200'000)));
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().category, ws::error_category::kSerialization);
    EXPECT_EQ(deep.error().code, event::compact_index(zelto::ZeltoEventNetworkWsErrorJsonParsing));
    EXPECT_NE(deep.error().message.find("parse_error"), std::string::npos) << deep.error().message;

    // The reply and the message object take two levels.
    const std::string fitting = nested(utils::json::kMaxNestingDepth - 2);
    // With the two outer objects, the depth is exactly the limit, which must still be accepted.
    const auto read = ws::parse_reply<ws::save_result::Response>(reply(fitting));
    ASSERT_TRUE(read) << read.error().message;
    // The input has no spaces, so its compact text equals it character for character.
    EXPECT_EQ(read->message, R"({"a":)" + fitting + "}");
}

// A list of a reply longer than any the service sends is a JSON error of the
// reply, refused before the document or a record is built.
TEST(ReplyRulesTest, ListsBeyondTheLimitAreAJsonError) {
    // Builds a reply with count ids; a count of 3 gives {"PoolListIds":[7,7,7]}. The comma goes
    // before each element but the first, because JSON allows none at the end.
    const auto ids = [](std::size_t count) {
        std::string text = R"({"PoolListIds":[)";
        for (std::size_t i = 0; i < count; ++i) {
            text += i == 0 ? "7" : ",7";
        }
        return text + "]}";
    };
    const std::size_t limit = utils::json::kMaxListElements;
    const auto read = ws::parse_reply<ws::get_pool_list::Response>(ids(limit));
    ASSERT_TRUE(read) << read.error().message;
    ASSERT_TRUE(read->poolListIds);
    EXPECT_EQ(read->poolListIds->size(), limit);

    // One element over the limit is the shortest list that must be refused, so together with the
    // reading above this fixes the boundary.
    const auto refused = ws::parse_reply<ws::get_pool_list::Response>(ids(limit + 1));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().category, ws::error_category::kSerialization);
    EXPECT_EQ(refused.error().code,
              event::compact_index(zelto::ZeltoEventNetworkWsErrorJsonParsing));
    // The number is spelled out here while the lists are sized from kMaxListElements, so the two
    // have to be kept in step. Only the end of the message is compared.
    EXPECT_TRUE(refused.error().message.ends_with(": list of more than 100000 elements"))
        << refused.error().message;
}

TEST(ReplyRulesTest, SaveResultStatusAndShare) {
    // Returns a default record after a failed reading, so the checks that call it can go on.
    // EXPECT_TRUE is used because ASSERT_* cannot leave a function that returns a value.
    const auto read = [](json reply) {
        auto result = ws::read_reply_document<ws::save_result::Response>(reply);
        EXPECT_TRUE(result) << result.error().message;
        return result ? std::move(*result) : ws::save_result::Response{};
    };
    // Status is not a closed vocabulary in this reply: "ok" reads without failure, but saved()
    // accepts only the exact "OK".
    EXPECT_FALSE(read({{"Status", "ok"}, {"GlobalStatus", ""}}).saved());
    EXPECT_TRUE(read({{"Status", "OK"}, {"GlobalStatus", ""}}).saved());

    const auto partial = read({{"Status", "OK"},
                               {"GlobalStatus", ""},
                               {"ResultURL", "r"},
                               {"SharePictureURL", "p"},
                               {"FBPictureURL", "f"},
                               {"ResultId", 1.5}});
    EXPECT_FALSE(partial.hasShare());  // no TweetURL
    // The fraction of 1.5 is dropped, not rounded up to 2.
    EXPECT_EQ(partial.resultId, 1u);
}

TEST(ReplyRulesTest, MovesHandOverAndLeaveAValidSource) {
    ws::get_streams_mpd::Response source;
    source.stream720p.emplace();
    source.stream720p->url = "https://v.example.org/720";
    source.stream720p->width = 1280;

    // Moving an optional moves the value inside it and leaves the source's optional engaged, which
    // is why the source still has its slot below. Its width is not checked, since moving an
    // integer only copies it.
    ws::get_streams_mpd::Response moved(std::move(source));
    ASSERT_TRUE(moved.stream720p);
    EXPECT_EQ(moved.stream720p->url, "https://v.example.org/720");
    EXPECT_EQ(moved.stream720p->width, 1280u);
    EXPECT_FALSE(moved.stream144p || moved.stream1080p);
    // The source keeps the slot, holding an emptied stream.
    ASSERT_TRUE(source.stream720p);  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(source.stream720p->url.empty());

    // Checked at compile time: these replies can be handed over only by moving, so an accidental
    // copy does not build.
    static_assert(!std::is_copy_constructible_v<ws::get_servers::Response>);
    static_assert(!std::is_copy_constructible_v<ws::Pool>);
    static_assert(std::is_nothrow_move_constructible_v<ws::hello::Response>);

    // A const object without an initializer compiles only if its type initializes its own members,
    // so the declaration is itself part of the check.
    const ws::BrowseConfig config;
    // The timeouts are summed so that one comparison shows that all four start at zero.
    EXPECT_EQ(
        config.fcpTimeout + config.pageTimeout + config.globalTimeout + config.waitBetweenTests,
        0u);
    EXPECT_FALSE(config.minTimeBetweenUrlsStarts);
    EXPECT_TRUE(config.urls.empty());
}

}  // namespace
