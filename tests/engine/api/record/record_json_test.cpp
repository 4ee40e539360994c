// The record JSON machinery on a probe record that has every kind of field the
// exported records use: nested, optional and listed records, enumerations, a
// list of enumeration codes, numbers, texts and a text map.
#include "engine/api/record/record_json.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/api/record/field_list.h"
#include "engine/api/test/test_speed_data.h"
#include "engine/api/test_config/test_config.h"
#include "engine/api/test_config/test_config_data.h"
#include "engine/runtime/json/compact_text.h"
#include "engine/runtime/json/parse_document.h"

namespace zelto::pimpl {

// Exercises JSON writing and reading on a small record, Probe, whose field list covers the kinds
// of member that need their own rules. Most tests start from filled_probe, write it with text_of
// or read a document into it, then compare the whole record with a copy taken before. Two ways of
// reading are covered: parse_record_json returns a new record or an error text, while
// assign_from_json changes a record in place and only if it is editable. The remaining tests pin
// the limits on depth and list length, the exact error texts and the spread of the editable flag.
enum class ProbeKind : std::int32_t { First = 3000, Second = 3001 };

struct ProbePart {
    std::uint32_t id = 0;
    // A default of true lets a test tell a field reset to its default from one that was merely
    // zeroed.
    bool alive = true;
    // Left out of the field list, so it is not written to JSON, yet the defaulted comparison below
    // includes it. Tests that compare whole records therefore also notice a changed flag.
    bool editable = false;

    friend bool operator==(const ProbePart&, const ProbePart&) = default;
};

// The tag argument lets this list be found through the namespace of ProbePart, without an object
// of that type. Adding a member to the struct alone does not make it part of the JSON.
constexpr auto record_fields(std::type_identity<ProbePart>) {
    return std::tuple{field("id", &ProbePart::id), field("alive", &ProbePart::alive)};
}

struct Probe {
    std::string systemBrand;
    std::string boardBrand;
    std::string Zulu;
    // The default is 3000 and not zero, which separates a missing key (3000) from an explicit null
    // (0) in the reading tests.
    ProbeKind kind = ProbeKind::First;
    double level = 0;
    std::uint16_t port = 0;
    ProbePart part;
    std::optional<ProbePart> extra;
    std::vector<ProbePart> parts;
    std::vector<ProbeKind> kinds;
    std::vector<std::uint16_t> ports;
    std::map<std::string, std::string> messages;
    bool editable = false;

    // Compares level as a double, so a probe holding NaN is not equal even to itself; the test for
    // non-finite numbers looks at single values instead.
    friend bool operator==(const Probe&, const Probe&) = default;
};

constexpr auto record_fields(std::type_identity<Probe>) {
    return std::tuple{
        field("systemBrand", &Probe::systemBrand),
        field("boardBrand", &Probe::boardBrand),
        field("Zulu", &Probe::Zulu),
        field("kind", &Probe::kind),
        field("level", &Probe::level),
        field("port", &Probe::port),
        field("part", &Probe::part),
        field("extra", &Probe::extra),
        field("parts", &Probe::parts),
        field("kinds", &Probe::kinds),
        field("ports", &Probe::ports),
        field("messages", &Probe::messages),
    };
}

}  // namespace zelto::pimpl

namespace {

using zelto::pimpl::Probe;
using zelto::pimpl::ProbeKind;
using zelto::pimpl::ProbePart;

// There is no "extra" key, since an empty optional is left out, while empty lists and maps are
// written as [] and {}.
constexpr const char* default_probe_text =
    R"({"Zulu":"","boardBrand":"","kind":3000,"kinds":[],"level":0.0,"messages":{},)"
    R"("part":{"alive":true,"id":0},"parts":[],"port":0,"ports":[],"systemBrand":""})";

std::string text_of(const Probe& probe) {
    return zelto::pimpl::record_json_or_error(probe);
}

// Gives each field a value away from its default and leaves the editable flags false. Tests that
// read into the result must call set_editable first.
Probe filled_probe() {
    Probe probe;
    probe.systemBrand = "Système";
    probe.boardBrand = "b";
    probe.Zulu = "z";
    // Has no enumerator and is negative: as an unsigned 32-bit number -1 is written as 4294967295,
    // and reading must turn it back into -1.
    probe.kind = static_cast<ProbeKind>(-1);
    probe.level = 0.25;
    probe.port = 8080;
    probe.part = {7, false, false};
    probe.extra = ProbePart{8, true, false};
    probe.parts = {{1, false, false}, {2, true, false}};
    probe.kinds = {ProbeKind::Second, static_cast<ProbeKind>(42)};
    probe.ports = {80, 443};
    probe.messages = {{"en", "down"}, {"de", "weg"}};
    return probe;
}

TEST(RecordJsonTest, WritesEveryObjectWithKeysInByteOrder) {
    // Declared "systemBrand", "boardBrand", "Zulu": upper case sorts first.
    EXPECT_EQ(text_of(Probe{}), default_probe_text);
}

TEST(RecordJsonTest, RoundTripKeepsEveryField) {
    const Probe probe = filled_probe();
    const std::string text = text_of(probe);
    EXPECT_NE(text.find(R"("kind":4294967295)"), std::string::npos)
        << "codes are written as unsigned 32-bit numbers: " << text;
    EXPECT_NE(text.find("Système"), std::string::npos) << "UTF-8 is written unescaped";

    auto parsed = zelto::pimpl::parse_record_json<Probe>(text);
    ASSERT_TRUE(parsed) << parsed.error();
    // The flags in the filled probe are false, so this equality also shows that parse_record_json
    // hands back a record that is not editable.
    EXPECT_EQ(*parsed, probe);
}

TEST(RecordJsonTest, OnlyJsonObjectsAreDocuments) {
    for (const char* text : {"5", "[1]", "[]", R"("x")", "null", "true"}) {
        SCOPED_TRACE(text);
        Probe probe = filled_probe();
        // Without this the lock would refuse the read and the test would pass whatever the text
        // was. The copy is taken afterwards so that it holds the raised flags too.
        zelto::pimpl::set_editable(probe, true);
        const Probe before = probe;
        EXPECT_FALSE(zelto::pimpl::assign_from_json(probe, text));
        EXPECT_EQ(probe, before);
    }
    // assign_from_json reports only failure, so the wording of the error is checked through
    // parse_record_json.
    const auto parsed = zelto::pimpl::parse_record_json<Probe>("[1,2]");
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), "[json.exception.type_error.302] type must be object, but is array");
}

TEST(RecordJsonTest, MalformedTextChangesNothing) {
    for (const char* text :
         {"", " ", "{} x", "{}{}", R"({"port":1,})", "{/* c */}", "{} // c", R"({"port":)"}) {
        // The rows cover empty and blank text, a second value or stray text after the object, a
        // trailing comma, comments and a document cut short.
        SCOPED_TRACE(text);
        Probe probe = filled_probe();
        zelto::pimpl::set_editable(probe, true);
        const Probe before = probe;
        EXPECT_FALSE(zelto::pimpl::assign_from_json(probe, text));
        EXPECT_EQ(probe, before);
    }
}

// A text field may take an object, kept as its compact text; host JSON nested
// beyond the limit is refused before anything would walk it.
TEST(RecordJsonTest, NestingBeyondTheLimitIsRefused) {
    const auto document = [](std::string_view key, std::size_t depth) {
        // Doubled braces are literal braces to fmt. Key "k" with depth 2 gives {"k":{"a":[[]]}}.
        return fmt::format(R"({{"{}":{{"a":{}{}}}}})", key, std::string(depth, '['),
                           std::string(depth, ']'));
    };
    Probe probe = filled_probe();
    zelto::pimpl::set_editable(probe, true);
    const Probe before = probe;
    EXPECT_FALSE(zelto::pimpl::assign_from_json(probe, document("systemBrand", 200'000)));
    EXPECT_EQ(probe, before);
    const auto deep = zelto::pimpl::parse_record_json<Probe>(document("systemBrand", 200'000));
    ASSERT_FALSE(deep);
    // Depth is reported as a parse error, which fits a refusal while the text is still being read,
    // before a field sees its value.
    EXPECT_TRUE(deep.error().starts_with("[json.exception.parse_error.101]")) << deep.error();

    // The document and the field's object take two levels.
    const std::size_t fitting = utils::json::kMaxNestingDepth - 2;
    const auto read = zelto::pimpl::parse_record_json<Probe>(document("systemBrand", fitting));
    ASSERT_TRUE(read) << read.error();
    // The kept text is {"a": with 5 characters, the closing brace with 1, and one opening and one
    // closing bracket per level.
    EXPECT_EQ(read->systemBrand.size(), 6 + 2 * fitting);

    zelto::TestConfig config;
    EXPECT_FALSE(config.fromJson(document("metadata", 200'000)));
    // The refused read must not have touched the setting, which still counts as automatic.
    EXPECT_TRUE(config.metadataAuto());
    EXPECT_TRUE(config.fromJson(document("metadata", fitting)));
    EXPECT_EQ(config.metadata().size(), 6 + 2 * fitting);
}

// toJson writes records one at a time instead of building the whole document
// first; the text must stay the one that document gives, key order included,
// where record fields and plain fields (a setting writes two keys) interleave.
TEST(RecordJsonTest, TheTextIsTheCompactTextOfTheDocument) {
    // The reference text: build the whole document with to_json, then print it. It is slower but
    // simple, and record_json_or_error must match it byte for byte.
    const auto document_text = [](const auto& data) {
        nlohmann::json document;
        zelto::pimpl::to_json(document, data);
        return utils::json::compact_text(document);
    };
    // Lists filled but the optional empty is the third combination, beside all empty and all
    // filled, so the key after the gap must still get its comma and place.
    Probe without_extra = filled_probe();
    without_extra.extra.reset();
    for (const Probe& probe : {Probe{}, filled_probe(), without_extra}) {
        EXPECT_EQ(text_of(probe), document_text(probe));
    }

    // Puts lists inside list elements inside an optional record. Only some elements are changed,
    // so default and changed ones stand side by side.
    zelto::pimpl::TestSpeed speed;
    speed.pool.name = "Paris";
    auto& download = speed.download.emplace();
    download.samples.resize(2);
    download.samples[1].bitrate = 1.5e9;
    download.serversStats.resize(2);
    download.serversStats[0].server.hostName = "a.example";
    download.serversStats[1].samples.resize(3);
    download.serverIdentifiers = {"a", "b"};
    speed.latency.emplace().samples.resize(1);
    EXPECT_EQ(zelto::pimpl::record_json_or_error(speed), document_text(speed));

    zelto::pimpl::TestConfig config;
    EXPECT_EQ(zelto::pimpl::record_json_or_error(config), document_text(config));
}

// `count` empty objects, as the value of "parts".
std::string parts_text(std::size_t count) {
    // A count of 2 gives {"parts":[{},{}]}, and 0 gives an empty list. Error columns in the test
    // below depend on this exact spacing.
    std::string text = R"({"parts":[)";
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? "{}" : ",{}";
    }
    return text + "]}";
}

// An empty object becomes a record of its own: a list is refused beyond the
// limit before anything is built, and a list of records holds room for its
// elements and no more (growing by doubling left up to twice as much).
TEST(RecordJsonTest, ListsAreBoundedAndHoldOnlyTheirElements) {
    const std::size_t limit = utils::json::kMaxListElements;
    const auto at_limit = zelto::pimpl::parse_record_json<Probe>(parts_text(limit));
    ASSERT_TRUE(at_limit) << at_limit.error();
    EXPECT_EQ(at_limit->parts.size(), limit);
    // Growth by doubling would usually leave a larger capacity here, so this fails if the room is
    // no longer reserved from the element count.
    EXPECT_EQ(at_limit->parts.capacity(), limit);

    // One element over the limit tests the boundary. The far longer list must give the same error,
    // as reading stops at the first element too many.
    for (const std::size_t count : {limit + 1, std::size_t{1'000'000}}) {
        SCOPED_TRACE(count);
        const auto refused = zelto::pimpl::parse_record_json<Probe>(parts_text(count));
        ASSERT_FALSE(refused);
        // The text before the first element has 10 characters and each element with its comma
        // takes 3, so element limit + 1 starts at column 11 + 3 * limit.
        EXPECT_EQ(refused.error(),
                  fmt::format("[json.exception.parse_error.101] parse error at line 1, column {}: "
                              "list of more than {} elements",
                              11 + 3 * limit, limit));
        Probe probe = filled_probe();
        zelto::pimpl::set_editable(probe, true);
        const Probe before = probe;
        EXPECT_FALSE(zelto::pimpl::assign_from_json(probe, parts_text(count)));
        EXPECT_EQ(probe, before);
    }
}

TEST(RecordJsonTest, AnObjectReplacesTheWholeRecord) {
    Probe probe = filled_probe();
    zelto::pimpl::set_editable(probe, true);
    // Also shows that blanks around the object are accepted and that an unknown key is ignored.
    ASSERT_TRUE(zelto::pimpl::assign_from_json(probe, R"( {"port":1,"port":2,"other":{}} )"));
    EXPECT_EQ(probe.port, 2) << "a repeated key: the later value is read";
    EXPECT_EQ(probe.systemBrand, "") << "missing keys take defaults, not earlier values";
    EXPECT_FALSE(probe.extra);
    EXPECT_TRUE(probe.editable);
}

// Each row: a document and what reading it gives, as the text written back
// for the fields concerned (a subset of keys) or as the exact error text.
struct ReadCase {
    const char* json;
    const char* expected;
};

// Returns the error text if reading failed; otherwise writes the record back and cuts it down to
// the keys in the expectation, so a row need not list the whole probe.
std::string read_outcome(const char* text, const char* expected) {
    const auto parsed = zelto::pimpl::parse_record_json<Probe>(text);
    if (!parsed) {
        return parsed.error();
    }
    // Keep only the keys the expectation names.
    const auto wanted = nlohmann::json::parse(expected, nullptr, false);
    const auto written = nlohmann::json::parse(text_of(*parsed));
    // An error was expected but reading succeeded: the full text is returned, which cannot match
    // and shows what was read.
    if (!wanted.is_object()) {
        return written.dump();
    }
    nlohmann::json subset = nlohmann::json::object();
    for (const auto& [key, value] : wanted.items()) {
        // A key that was expected but not written makes at() throw, which fails the test.
        subset[key] = written.at(key);
    }
    return subset.dump();
}

TEST(RecordJsonTest, ReadingRulesByFieldKind) {
    // Some results worth knowing: 3001.9 loses its fraction, 70000 wraps in 16 bits to 70000 -
    // 65536 = 4464, and the text " 42abc" gives a port of 42 because blanks before and letters
    // after the number are skipped.
    const ReadCase cases[] = {
        // Enumerations: numbers only, any code kept.
        {R"({"kind":3001.9})", R"({"kind":3001})"},
        {R"({"kind":42})", R"({"kind":42})"},
        {R"({"kind":null})", R"({"kind":0})"},
        {R"({"kind":[]})", R"({"kind":0})"},
        {R"({"kind":4294967295})", R"({"kind":4294967295})"},
        {R"({"kind":"3001"})",
         "[json.exception.type_error.302] type must be number, but is string"},
        {R"({"kind":true})", "[json.exception.type_error.302] type must be number, but is boolean"},
        {R"({"kinds":[3001,7.5]})", R"({"kinds":[3001,7]})"},
        {R"({"kinds":[null]})", "[json.exception.type_error.302] type must be number, but is null"},
        {R"({"kinds":{}})", "[json.exception.type_error.302] type must be array, but is object"},
        // Nested records: null or [] reset, a non-object keeps the defaults.
        {R"({"part":{"id":5}})", R"({"part":{"alive":true,"id":5}})"},
        {R"({"part":null})", R"({"part":{"alive":true,"id":0}})"},
        {R"({"part":"x"})", R"({"part":{"alive":true,"id":0}})"},
        {R"({"part":{"id":{}}})",
         "[json.exception.type_error.302] type must be number, but is object"},
        // Optional records: null empties, anything else is present.
        {R"({"extra":{}})", R"({"extra":{"alive":true,"id":0}})"},
        {R"({"extra":[]})", R"({"extra":{"alive":true,"id":0}})"},
        {R"({"extra":{"alive":"0"}})", R"({"extra":{"alive":false,"id":0}})"},
        {R"({"extra":null})", default_probe_text},
        // Lists of records: objects only, an element of any other kind is refused
        // wherever it stands.
        {R"({"parts":[{"id":7},{}]})",
         R"({"parts":[{"alive":true,"id":7},{"alive":true,"id":0}]})"},
        {R"({"parts":[{"id":7},3]})",
         "[json.exception.type_error.302] type must be object, but is number"},
        {R"({"parts":["x",{}]})",
         "[json.exception.type_error.302] type must be object, but is string"},
        {R"({"parts":[null]})", "[json.exception.type_error.302] type must be object, but is null"},
        {R"({"parts":[[]]})", "[json.exception.type_error.302] type must be object, but is array"},
        {R"({"parts":[{"id":1},[{"id":2}]]})",
         "[json.exception.type_error.302] type must be object, but is array"},
        {R"({"parts":{}})", "[json.exception.type_error.302] type must be array, but is object"},
        {R"({"parts":null})", R"({"parts":[]})"},
        {R"({"parts":[]})", R"({"parts":[]})"},
        // Lists of numbers: the library's element conversion, no texts.
        {R"({"ports":[1,true,2.9,70000]})", R"({"ports":[1,1,2,4464]})"},
        {R"({"ports":["5"]})",
         "[json.exception.type_error.302] type must be number, but is string"},
        // Maps of texts.
        {R"({"messages":{"b":"2","a":"1"}})", R"({"messages":{"a":"1","b":"2"}})"},
        {R"({"messages":[]})", R"({"messages":{}})"},
        {R"({"messages":{"a":1}})",
         "[json.exception.type_error.302] type must be string, but is number"},
        {R"({"messages":"x"})",
         "[json.exception.type_error.302] type must be object, but is string"},
        // Scalars through the lenient readers.
        {R"({"port":" 42abc","level":"0.5"})", R"({"level":0.5,"port":42})"},
        {R"({"port":"abc"})", "invalid stoll argument"},
        {R"({"level":"1e400"})", "stold argument out of range"},
        {R"({"boardBrand":{"b":1,"a":2}})", R"({"boardBrand":"{\"a\":2,\"b\":1}"})"},
        {R"({"boardBrand":5})",
         "[json.exception.type_error.302] type must be string, but is number"},
        // Keys are exact.
        {R"({"Port":5,"PORT":6})", R"({"port":0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto wanted = nlohmann::json::parse(c.expected, nullptr, false);
        // Error texts are not valid JSON and are compared as they stand. JSON expectations are
        // parsed and dumped again, so their spacing and key order do not matter.
        const std::string expected = wanted.is_discarded() ? c.expected : wanted.dump();
        EXPECT_EQ(read_outcome(c.json, c.expected), expected);
    }
}

TEST(RecordJsonTest, NonFiniteNumbersAreWrittenNullAndReadBackAsZero) {
    for (double level :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        Probe probe;
        probe.level = level;
        const std::string text = text_of(probe);
        // JSON has no notation for NaN or infinity, so the value is lost on writing; null then
        // reads back as zero and not as an error.
        EXPECT_NE(text.find(R"("level":null)"), std::string::npos) << text;
        const auto parsed = zelto::pimpl::parse_record_json<Probe>(text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->level, 0.0);
    }
}

TEST(RecordJsonTest, InvalidUtf8BecomesAnErrorText) {
    Probe probe;
    // The bad byte follows "ok ", hence index 3 in the error.
    probe.boardBrand = "ok \xff";
    EXPECT_EQ(text_of(probe),
              "<error: [json.exception.type_error.316] invalid UTF-8 byte at index 3: 0xFF>");
    probe.boardBrand = "ok";
    // 0xC3 opens a two-byte character whose second byte is absent, so the key ends too early.
    probe.messages = {{"\xc3", "key"}};
    // rfind with position 0 matches only at the start, making this a prefix test.
    EXPECT_EQ(
        text_of(probe).rfind("<error: [json.exception.type_error.316] incomplete UTF-8 string", 0),
        0u)
        << "map keys are checked too";
    // The same failure seen without the error text: serialize_record_json gives a result that
    // tests false.
    EXPECT_FALSE(zelto::pimpl::serialize_record_json(probe));
}

TEST(RecordJsonTest, SetEditableReachesEveryNestedRecord) {
    Probe probe = filled_probe();
    zelto::pimpl::set_editable(probe, true);
    // The flag must reach the nested record, the content of the optional and each list element,
    // since each of them carries its own.
    EXPECT_TRUE(probe.editable && probe.part.editable && probe.extra->editable);
    EXPECT_TRUE(probe.parts[0].editable && probe.parts[1].editable);
    zelto::pimpl::set_editable(probe, false);
    EXPECT_FALSE(probe.editable || probe.part.editable || probe.extra->editable);
    EXPECT_FALSE(probe.parts[0].editable || probe.parts[1].editable);
}

TEST(RecordJsonTest, ReadOnlyDataIsNeverParsedInto) {
    Probe probe = filled_probe();  // editable false, as engine data
    const Probe before = probe;
    // An accepted "{}" would reset every field to its default, so the unchanged probe proves that
    // the read was refused.
    EXPECT_FALSE(zelto::pimpl::assign_from_json(probe, "{}"));
    EXPECT_EQ(probe, before);
}

TEST(RecordJsonTest, ASuccessfulReadLeavesEveryLevelEditable) {
    Probe probe;
    zelto::pimpl::set_editable(probe, true);
    // The optional and the list element do not exist before this read and start with a false flag,
    // so set_editable on the old data cannot cover them; the read itself has to raise the flags.
    ASSERT_TRUE(zelto::pimpl::assign_from_json(probe, R"({"extra":{},"parts":[{}]})"));
    EXPECT_TRUE(probe.editable && probe.part.editable && probe.extra->editable &&
                probe.parts.at(0).editable);
}

}  // namespace
