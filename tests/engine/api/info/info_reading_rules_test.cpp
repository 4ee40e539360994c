// How the information records read values of unexpected kinds, as one table.
// Each row reads a document into a record that holds the record's filled
// values: a row that reads must give the listed keys (the others take their
// defaults); a row that fails must give its exact error text and leave the
// record as it was.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "record_kinds.h"

namespace {

using nlohmann::json;

// Rows compare error texts in full, so this prefix must match the JSON library's wording to the
// last space. Only the kinds after it differ between rows.
constexpr std::string_view type_error = "[json.exception.type_error.302] type must be ";

// One field serves both outcomes: the test takes a row as failing when `expected` is not valid
// JSON. An error text must therefore never parse as JSON itself. "invalid stoll argument" does
// not, and neither does a text that starts with "[json.exception".
struct ReadCase {
    std::string_view record;
    std::string_view input;
    std::string expected;  // a JSON object of keys to check, or the error text
};

// Puts the wanted kind first and the found kind second: error("number", "string") gives
// "[json.exception.type_error.302] type must be number, but is string".
std::string error(std::string_view expected_kind, std::string_view actual_kind) {
    return fmt::format("{}{}, but is {}", type_error, expected_kind, actual_kind);
}

// Each row starts again from the record's filled values, so rows do not depend on each other or on
// their order.
TEST(InfoReadingRulesTest, ValuesOfEveryKind) {
    // These names follow the argument order of error(): number_string is a number wanted and a
    // string found, while string_number is the reverse.
    const std::string number_string = error("number", "string");
    const std::string number_boolean = error("number", "boolean");
    const std::string number_object = error("number", "object");
    const std::string boolean_number = error("boolean", "number");
    const std::string string_number = error("string", "number");
    const std::string array_object = error("array", "object");
    const std::string object_string = error("object", "string");
    // Cut integers keep their low bits: 260 - 256 = 4 for the 8-bit ipVersion, and 70000 - 65536 =
    // 4464 for the 16-bit tcpPort and cpuCores. The texts that must be out of range exceed the
    // widest type: 99999999999999999999 is above 2^64, and 1e400 is above the largest double.
    const ReadCase cases[] = {
        // Integers are cut to their width.
        {"InfoServer", R"({"ipVersion":260,"tcpPort":70000})", R"({"ipVersion":4,"tcpPort":4464})"},
        {"InfoServer", R"({"tcpPort":"8080"})", R"({"tcpPort":8080})"},
        {"InfoServer", R"({"tcpPort":"port 80"})", "invalid stoll argument"},
        {"InfoServer", R"({"serverId":{}})", number_object},
        {"Device", R"({"cpuCores":70000})", R"({"cpuCores":4464})"},
        {"Device", R"({"cpuCores":12.9})", R"({"cpuCores":12})"},
        {"Device", R"({"cpuCores":true})", R"({"cpuCores":1})"},
        {"Device", R"({"cpuCores":[1]})", error("number", "array")},
        // 64-bit integers take texts but no booleans.
        {"Device", R"({"ram":"8589934592"})", R"({"ram":8589934592})"},
        {"Device", R"({"ram":null})", R"({"ram":0})"},
        {"Device", R"({"ram":true})", number_boolean},
        {"Device", R"({"cpuFrequency":"99999999999999999999"})", "stoll argument out of range"},
        {"Location", R"({"timestamp":"17000000000000000"})", R"({"timestamp":17000000000000000})"},
        // Flags take booleans and texts of digits, never numbers.
        {"Device", R"({"hackedDevice":"1"})", R"({"hackedDevice":true})"},
        {"Device", R"({"hackedDevice":"0"})", R"({"hackedDevice":false})"},
        {"Device", R"({"hackedDevice":1})", boolean_number},
        {"Device", R"({"hackedDevice":"true"})", "invalid stoll argument"},
        {"Location", R"({"fake":"1"})", R"({"fake":true})"},
        {"Location", R"({"fake":1})", boolean_number},
        {"InfoPool", R"({"ipV6":"1","globalBandwidth":"250"})",
         R"({"globalBandwidth":250,"ipV6":true})"},
        // Doubles take numbers and floating texts.
        {"Environment", R"({"batteryLevel":"0.75"})", R"({"batteryLevel":0.75})"},
        {"Environment", R"({"batteryLevel":1})", R"({"batteryLevel":1.0})"},
        {"Environment", R"({"batteryLevel":true})", number_boolean},
        {"Environment", R"({"batteryLevel":"1e400"})", "stold argument out of range"},
        {"Environment", R"({"batteryLevel":"full"})", "invalid stold argument"},
        // Texts take strings and objects (as compact text).
        {"Environment", R"({"metadata":{"k":1}})", R"({"metadata":"{\"k\":1}"})"},
        {"Environment", R"({"metadata":{"b":1,"a":"x"}})",
         R"({"metadata":"{\"a\":\"x\",\"b\":1}"})"},
        {"Environment", R"({"metadata":null})", R"({"metadata":""})"},
        {"Environment", R"({"metadata":5})", string_number},
        {"InfoPool", R"({"type":"desktop"})", R"({"type":"desktop"})"},
        {"Info", R"({"scenarioMetadata":42})", string_number},
        // Enumerations take numbers only and keep unknown codes.
        {"Location", R"({"type":3005,"latitude":48.85,"longitude":2.35})",
         R"({"fake":false,"latitude":48.85,"longitude":2.35,"timestamp":0,"type":3005})"},
        {"Location", R"({"type":"3001"})", number_string},
        {"Location", R"({"type":null})", R"({"type":0})"},
        {"Location", R"({"type":42})", R"({"type":42})"},
        {"Location", R"({"type":3001.9})", R"({"type":3001})"},
        {"Info", R"({"nextTestType":12})", R"({"nextTestType":12})"},
        // Lists, maps and nested records of Info.
        {"Info", R"({"databasesPaths":["a",1]})", error("string", "number")},
        {"Info", R"({"databasesPaths":null})", R"({"databasesPaths":[]})"},
        {"Info", R"({"databasesPaths":{}})", array_object},
        {"Info", R"({"serversPoolsList":{}})", array_object},
        {"Info", R"({"infraCheck":{"messages":{"b":"2","a":"1"}}})",
         R"({"infraCheck":{"alive":true,"messages":{"a":"1","b":"2"}}})"},
        {"Info", R"({"infraCheck":{"messages":{"a":1}}})", string_number},
        {"Info", R"({"infraCheck":{"messages":"x"}})", object_string},
        {"Info", R"({"infraCheck":{"messages":[]}})",
         R"({"infraCheck":{"alive":true,"messages":{}}})"},
        {"Info", R"({"infraCheck":{"alive":"0"}})",
         R"({"infraCheck":{"alive":false,"messages":{}}})"},
        {"Info", R"({"infraCheck":null})", R"({"infraCheck":{"alive":true,"messages":{}}})"},
        {"Info", R"({"infraCheck":"down"})", R"({"infraCheck":{"alive":true,"messages":{}}})"},
        {"Info", R"({"app":5,"testsTotal":"3"})",
         R"({"app":{"appPlatform":"","appVersion":"",)"
         R"("appVersionShort":"","engineVersion":"",)"
         R"("engineVersionShort":""},"testsTotal":3})"},
        {"Info", R"({"testsTotal":{}})", number_object},
        {"InfoInfraCheck", R"({})", R"({"alive":true,"messages":{}})"},
        // Whole documents that are no objects are refused.
        {"Environment", "5", error("object", "number")},
        {"InfoServer", "[1]", error("object", "array")},
        {"Device", R"("x")", error("object", "string")},
        {"Location", "null", error("object", "null")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} <- {}", c.record, c.input));
        // A record name missing from the table throws here, so a misspelt row cannot pass
        // unnoticed.
        const auto& kind = info_test::record_kind(c.record);
        // Starting from filled values tells a default from a value left over: the filled Location
        // has fake true, so a row that expects fake false without giving the key proves that
        // absent keys are reset. If the filled text itself were refused, `after` would not be JSON
        // and parsing it below would throw.
        const auto [ok, after] = kind.read(kind.filled, c.input);
        // With exceptions switched off, text that is not JSON gives a discarded value instead of
        // throwing, which is what sorts the rows into reading and failing ones.
        const json wanted = json::parse(c.expected, nullptr, false);
        if (wanted.is_discarded()) {
            EXPECT_FALSE(ok);
            // read() passes on only fromJson's bool, so the message comes from a second parse of
            // the same input.
            EXPECT_EQ(kind.parse_error(c.input), c.expected);
            // Both sides are parsed before they are compared, so key order and spacing in the
            // filled text do not matter.
            EXPECT_EQ(json::parse(after), json::parse(kind.filled))
                << "a failed read changes nothing";
            continue;
        }
        // Stops the whole test, because after a refused read the record still holds the filled
        // values and each key check would report a misleading difference.
        ASSERT_TRUE(ok) << kind.parse_error(c.input);
        const json written = json::parse(after);
        // Only top-level keys are walked, and a nested record is compared as a whole. Rows about
        // infraCheck must therefore list both alive and messages.
        for (const auto& [key, value] : wanted.items()) {
            // JSON numbers compare by value, so 1 equals 1.0, but a boolean never equals a number:
            // cpuCores read from true has to be expected as 1, and hackedDevice read from "1" as
            // true. A key missing from the written record makes at() throw.
            EXPECT_EQ(written.at(key), value) << key;
        }
    }
}

// The three elements give one key, none and another key. The third must have poolId 0, not the 5
// of the first, which shows that nothing carries over from one element to the next.
TEST(InfoReadingRulesTest, PoolListElementsStartFromPoolDefaults) {
    zelto::Info info;
    ASSERT_TRUE(info.fromJson(R"({"serversPoolsList":[{"poolId":5},{},{"name":"third"}]})"));
    const auto pools = info.serversPoolsList();
    // The elements are indexed below, so a wrong size has to end the test here.
    ASSERT_EQ(pools.size(), 3u);
    EXPECT_EQ(pools[0].poolId(), 5u);
    // Comparing written texts covers each key a pool writes, without naming them.
    EXPECT_EQ(pools[1].toJson(), zelto::InfoPool().toJson());
    EXPECT_EQ(pools[2].name(), "third");
    EXPECT_EQ(pools[2].poolId(), 0u);
    // Taken by value because the elements of the const list are const, while fromJson changes its
    // record. The read must succeed on each one, although a pool data struct made on its own
    // starts with `editable` false.
    for (auto pool : pools) {
        EXPECT_TRUE(pool.fromJson(R"({"provider":"p"})")) << "pools read from JSON are editable";
    }
}

}  // namespace
