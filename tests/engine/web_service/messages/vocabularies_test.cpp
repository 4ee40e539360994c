/*
 * Pins the words that the web service's enums are written as and read from. expect_words walks a
 * whole vocabulary through name_from_enum, enum_from_name and to_json; the other tests cover words
 * shared by several vocabularies, the exceptions thrown for bad input, and the shared field
 * helpers built on the same hooks. Direct lookups report a missing word with std::nullopt, while
 * the JSON hooks throw. A failed read or write must leave its target untouched.
 */
#include "engine/web_service/messages/vocabularies.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/json/field_access.h"

namespace {

using namespace web_service;
using nlohmann::json;

// Every vocabulary's words in position order, written out independently of
// the engine's lists: a word out of place would change what the service reads.
template <class E>
void expect_words(const char* vocabulary, const std::vector<std::string>& words) {
    SCOPED_TRACE(vocabulary);
    // The index is cast straight to the enum, so the order of the words given by the caller has to
    // be the order of the enumerators.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto value = static_cast<E>(i);
        EXPECT_EQ(name_from_enum(value), words[i]) << "position " << i;
        EXPECT_EQ(enum_from_name<E>(words[i]), value) << words[i];
        json written;
        to_json(written, value);
        EXPECT_EQ(written, json(words[i]));
    }
    // Catches an enum that has gained a word which the list here does not have yet.
    EXPECT_EQ(name_from_enum(static_cast<E>(words.size())), std::nullopt) << "one past the end";
    EXPECT_EQ(name_from_enum(static_cast<E>(-1)), std::nullopt) << "negative";
}

TEST(Vocabularies, WordsByPosition) {
    // A word's place is its enum value: ios is 0 and desktop is 5. Inserting a word in the middle
    // moves all those after it.
    expect_words<Platform>("platform", {"ios", "android", "wp", "qt", "web-html5", "desktop"});
    expect_words<NetworkType>("network type", {"mobile", "wifi", "ethernet", "other"});
    expect_words<TestType>(
        "test type", {"full", "speed", "browse", "streaming", "speedDownload", "speedDownloadFile",
                      "speedUpload", "speedUploadFile", "speedLatency"});
    expect_words<Protocol>("protocol", {"http", "https", "ws", "wss"});
    expect_words<LocationType>("location type", {"geoip", "network", "gps", "user"});
    expect_words<Status>("status", {"OK", "Cancelled", "Error", "Failed", "Timeout", "NetDown",
                                    "NetChanged", "Skip", "Aborted", "FCPTimeout", "Disabled"});
    expect_words<StreamFetchMode>("stream fetch mode", {"none", "legacy", "browser"});
    expect_words<StreamMode>("stream mode", {"player", "browser"});
    expect_words<StreamProvider>("stream provider", {"none", "url", "youtube"});
    expect_words<GetServersStatus>("server-list status",
                                   {"POOL_FOUND_OK", "POOL_NOT_FOUND", "DISABLED"});
    expect_words<ConfigStatus>("configuration status", {"DISABLED", "OK"});
    expect_words<PoolType>("pool type", {"os", "ps", "cs", "ios", "ips"});
    expect_words<LatencyProtocol>("latency protocol", {"tcp-ec", "tcp-oc"});
    expect_words<UrlMethod>("URL method", {"GET", "POST"});
}

TEST(Vocabularies, SharedWordsTakeTheFieldsVocabulary) {
    // The type being read decides the meaning, not the word. DISABLED is position 0 in
    // ConfigStatus but 2 in GetServersStatus, and OK is position 0 in Status but 1 in
    // ConfigStatus.
    EXPECT_EQ(json("DISABLED").get<ConfigStatus>(), ConfigStatus::Disabled);
    EXPECT_EQ(json("DISABLED").get<GetServersStatus>(), GetServersStatus::Disabled);
    EXPECT_EQ(json("browser").get<StreamFetchMode>(), StreamFetchMode::Browser);
    EXPECT_EQ(json("browser").get<StreamMode>(), StreamMode::Browser);
    EXPECT_EQ(json("OK").get<Status>(), Status::Ok);
    EXPECT_EQ(json("OK").get<ConfigStatus>(), ConfigStatus::Ok);
}

TEST(Vocabularies, ReadingAnUnknownWordNamesItUnchanged) {
    // The message must quote the word exactly as received, with its capitals and trailing space,
    // so that a log shows why it did not match. A mere prefix such as wif is refused too.
    const std::pair<const char*, const char*> cases[] = {
        {"WiFi", "no enum from name: WiFi"},
        {"wifi ", "no enum from name: wifi "},
        {"", "no enum from name: "},
        {"wif", "no enum from name: wif"},
    };
    for (const auto& [word, message] : cases) {
        // Starts at Other, the last position, so that a reset to position 0 would be noticed
        // below.
        NetworkType target = NetworkType::Other;
        try {
            from_json(json(word), target);
            // ADD_FAILURE records the problem and carries on, so the target check and the
            // remaining cases still run.
            ADD_FAILURE() << "read \"" << word << "\"";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), message);
        }
        EXPECT_EQ(target, NetworkType::Other) << "target changed by a failed read";
    }
    EXPECT_THROW(json("ok").get<Status>(), std::out_of_range) << "no case folding";
}

TEST(Vocabularies, ReadingANonStringIsTypeError302) {
    // A number is refused even when it would be a valid position: 1 is not read as wifi.
    const std::pair<json, const char*> cases[] = {
        {json(1), "type must be string, but is number"},
        {json(nullptr), "type must be string, but is null"},
        {json::object(), "type must be string, but is object"},
        {json::array({"wifi"}), "type must be string, but is array"},
    };
    for (const auto& [node, text] : cases) {
        NetworkType target = NetworkType::Wifi;
        try {
            from_json(node, target);
            ADD_FAILURE() << node.dump();
        } catch (const json::type_error& error) {
            EXPECT_EQ(error.id, 302);
            // Only part of the text is compared, because the JSON library puts its own prefix with
            // the error id in front.
            EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
        }
        EXPECT_EQ(target, NetworkType::Wifi);
    }
}

TEST(Vocabularies, WritingAValueWithoutAWordThrowsAndLeavesTheTarget) {
    // Disabled is position 10, the last status, so 11 is the first value without a word. The
    // message prints the number, sign included.
    const std::pair<Status, const char*> cases[] = {
        {static_cast<Status>(11), "no name from enum: 11"},
        {static_cast<Status>(-1), "no name from enum: -1"},
    };
    for (const auto& [value, message] : cases) {
        // Holds something recognisable, so a writer that clears the target before looking up the
        // word is caught.
        json target = {{"kept", true}};
        try {
            to_json(target, value);
            ADD_FAILURE() << message;
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), message);
        }
        EXPECT_EQ(target, json({{"kept", true}}));
    }
    json target = json::object({{"a", 1}});
    to_json(target, Status::Disabled);
    EXPECT_EQ(target, json("Disabled")) << "a word replaces whatever the target held";
}

// The record codecs reach the hooks through the shared field helpers; these
// must write words, not positions, for plain, optional and list members.
TEST(Vocabularies, FieldHelpersCarryWords) {
    json body = json::object();
    // Each helper reaches to_json by argument-dependent lookup on the enum type, also for the
    // elements of a vector.
    utils::json::set_field(body, "testType", TestType::SpeedLatency);
    utils::json::set_optional_field(body, "platform", std::optional(Platform::Desktop));
    utils::json::set_field(body, "streamModes",
                           std::vector<StreamMode>{StreamMode::Player, StreamMode::Browser});
    // Objects compare by content, so the order in which the fields were set plays no part.
    EXPECT_EQ(body, json::parse(R"({"platform":"desktop","streamModes":["player","browser"],
                                    "testType":"speedLatency"})"));

    // Starts at a value other than the expected one, so a read that does nothing fails the check.
    TestType type = TestType::Full;
    std::optional<Platform> platform;
    std::vector<StreamMode> modes;
    utils::json::read_field(body, "testType", type);
    utils::json::read_optional_field(body, "platform", platform);
    utils::json::read_field(body, "streamModes", modes);
    EXPECT_EQ(type, TestType::SpeedLatency);
    EXPECT_EQ(platform, Platform::Desktop);
    EXPECT_EQ(modes, (std::vector<StreamMode>{StreamMode::Player, StreamMode::Browser}));

    // A plain member holding null takes position 0 without reaching the hook.
    Status status = Status::Disabled;
    utils::json::read_field(json::parse(R"({"status":null})"), "status", status);
    EXPECT_EQ(status, Status::Ok);

    // One bad element fails the whole list and keeps the old one.
    EXPECT_THROW(utils::json::read_field(json::parse(R"({"m":["player","tv"]})"), "m", modes),
                 std::out_of_range);
    // A list filled in place would hold one element if cleared first, or three if appended to.
    EXPECT_EQ(modes.size(), 2u);
}

}  // namespace
