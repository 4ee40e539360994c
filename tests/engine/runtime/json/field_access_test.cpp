/*
 * Checks the helpers that move values between C++ fields and JSON nodes. Writers are judged by the
 * dumped text, readers by what the target holds afterwards. Targets are filled with a known value
 * before most reads, so that keeping, clearing and replacing can be told apart. Failing calls go
 * through failure_of, which turns the exception into text to compare.
 */
#include "engine/runtime/json/field_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Runs the callable and returns the exception's message, or a fixed text when nothing was thrown,
// so success and failure can be compared as plain strings.
template <class Fn>
std::string failure_of(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no failure";
}

TEST(FieldAccessTest, WritersGiveEachTypeItsKind) {
    json target;  // null: the first write makes it an object
    utils::json::set_field(target, "uuid", std::string("u"));
    utils::json::set_field(target, "IPv4", true);
    utils::json::set_field(target, "appPlatform", "desktop");
    utils::json::set_field(target, "rssi", std::int16_t{-70});
    utils::json::set_field(target, "port", std::uint16_t{65535});
    // The largest 64-bit unsigned value: stored as a signed number it would come out as -1.
    utils::json::set_field(target, "size", std::uint64_t{18446744073709551615u});
    utils::json::set_field(target, "latency", 50.0);
    utils::json::set_field(target, "empty", std::string());
    utils::json::set_field(target, "routes",
                           std::map<std::string, std::string>{{"b", "2"}, {"a", "1"}});
    utils::json::set_field(target, "poolIds", std::vector<std::int32_t>{3, -1});
    utils::json::set_field(target, "noRoutes", std::map<std::string, std::string>{});
    utils::json::set_field(target, "noIds", std::vector<std::uint32_t>{});

    EXPECT_EQ(target.dump(),
              R"({"IPv4":true,"appPlatform":"desktop","empty":"","latency":50.0,"noIds":[],)"
              R"("noRoutes":{},"poolIds":[3,-1],"port":65535,"routes":{"a":"1","b":"2"},)"
              R"("rssi":-70,"size":18446744073709551615,"uuid":"u"})");
    // is_number_integer() is true for unsigned numbers too, so the signed kind needs the second
    // condition.
    EXPECT_TRUE(target["rssi"].is_number_integer() && !target["rssi"].is_number_unsigned());
    EXPECT_TRUE(target["port"].is_number_unsigned());
}

TEST(FieldAccessTest, WritingAKeyAgainReplacesItAndNonObjectsRefuse) {
    json target;
    utils::json::set_field(target, "k", 1);
    utils::json::set_field(target, "k", std::string("two"));
    EXPECT_EQ(target.dump(), R"({"k":"two"})");

    // Only null turns into an object on writing. A string node makes the library's operator[]
    // throw before anything is assigned, so the old value survives.
    json text = "x";
    EXPECT_EQ(failure_of([&] { utils::json::set_field(text, "k", 1); }),
              "[json.exception.type_error.305] cannot use operator[] with a string argument with "
              "string");
    EXPECT_EQ(text, "x");
}

TEST(FieldAccessTest, OptionalWritersOmitEmptyValues) {
    json target;
    utils::json::set_optional_field(target, "hwBrand", std::optional<std::string>());
    // An absent optional does not touch the target at all: it stays null and does not even become
    // an empty object.
    EXPECT_TRUE(target.is_null());
    // An optional that holds an empty string does have a value, so the key is written.
    utils::json::set_optional_field(target, "hwBrand", std::optional<std::string>(""));
    utils::json::set_optional_field(target, "rssi", std::optional<std::int16_t>(-70));
    EXPECT_EQ(target.dump(), R"({"hwBrand":"","rssi":-70})");
}

TEST(FieldAccessTest, OptionalReadersTellMissingNullAndEmptyApart) {
    const json object = json::parse(R"({"null":null,"empty":[],"zero":0,"text":"12abc"})");
    struct Case {
        const char* key;
        std::optional<std::int16_t> expected;
    };
    // A null clears the optional, an empty array reads as 0, and text gives its leading number, so
    // "12abc" becomes 12.
    const Case cases[] = {
        {"missing", std::int16_t{5}},  // keeps what it held
        {"null", std::nullopt},       {"empty", std::int16_t{0}},
        {"zero", std::int16_t{0}},    {"text", std::int16_t{12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Set again for every case: a leftover 5 then means the reader wrote nothing.
        std::optional<std::int16_t> field = 5;
        utils::json::read_optional_field(object, c.key, field);
        EXPECT_EQ(field, c.expected);
    }

    std::optional<std::int16_t> field = 5;
    utils::json::read_optional_field(json::array({1}), "null", field);
    EXPECT_EQ(field, 5) << "a node that is no object has no keys";
}

TEST(FieldAccessTest, RequiredReadersNameTheMissingKey) {
    std::string text;
    EXPECT_EQ(failure_of([&] { utils::json::read_field(json::object(), "DateTime", text); }),
              "[json.exception.out_of_range.403] key 'DateTime' not found");
    EXPECT_EQ(failure_of([&] {
                  // Keys are matched by exact case, so "datetime" does not satisfy "DateTime".
                  utils::json::read_required_field(json::parse(R"({"datetime":"x"})"), "DateTime",
                                                   text);
              }),
              "[json.exception.out_of_range.403] key 'DateTime' not found");
    // A node of the wrong type fails as a type error, not as a missing key.
    EXPECT_EQ(failure_of([&] { utils::json::read_field(json::array(), "DateTime", text); }),
              "[json.exception.type_error.304] cannot use at() with array");

    // A key that is present with null is not missing: the text is simply emptied.
    utils::json::read_field(json::parse(R"({"DateTime":null})"), "DateTime", text);
    EXPECT_EQ(text, "");
}

TEST(FieldAccessTest, ListsAreRebuiltWholeOrNotAtAll) {
    struct Case {
        const char* json;
        std::string expected;  // the list after reading, or the error text
    };
    // Elements convert as numbers do: true becomes 1 and 2.9 is cut to 2. Unlike the single field
    // above, a string element is refused even when it holds digits. Null is an empty list as a
    // whole but an error as an element.
    const Case cases[] = {
        {"[1, true, 2.9]", "1,1,2"},
        {"null", ""},
        {"[]", ""},
        {R"([1, "2"])", "[json.exception.type_error.302] type must be number, but is string"},
        {"[1, null]", "[json.exception.type_error.302] type must be number, but is null"},
        {"[[1]]", "[json.exception.type_error.302] type must be number, but is array"},
        {"{}", "[json.exception.type_error.302] type must be array, but is object"},
        {"7", "[json.exception.type_error.302] type must be array, but is number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Starting values that no successful case produces, so an untouched list is recognisable
        // after a failure.
        std::vector<std::uint16_t> list{7, 8};
        const std::string error =
            failure_of([&] { utils::json::read_value(json::parse(c.json), list); });
        std::string got;
        for (auto value : list) {
            got += (got.empty() ? "" : ",") + std::to_string(value);
        }
        if (error == "no failure") {
            EXPECT_EQ(got, c.expected);
        } else {
            EXPECT_EQ(error, c.expected);
            EXPECT_EQ(got, "7,8") << "a failed read keeps the previous list";
        }
    }
}

// The largest block a list has asked its allocator for, in elements.
std::size_t largest_request = 0;

// A standard allocator that also notes the largest block requested. The converting constructor is
// there because containers may rebind an allocator to another type.
template <class T>
struct RecordingAllocator {
    using value_type = T;

    RecordingAllocator() = default;
    template <class U>
    explicit RecordingAllocator(const RecordingAllocator<U>&) {}

    T* allocate(std::size_t n) {
        largest_request = std::max(largest_request, n);
        return std::allocator<T>{}.allocate(n);
    }
    void deallocate(T* p, std::size_t n) { std::allocator<T>{}.deallocate(p, n); }

    // There is no state to compare, so any two are equal and one may free what the other
    // allocated.
    friend bool operator==(const RecordingAllocator&, const RecordingAllocator&) = default;
};

// An element may be far larger than its JSON node, so room is made for what
// has been read, not for the whole array: a million-element reply whose third
// element fails must not first ask for a million elements.
TEST(FieldAccessTest, ListsMakeRoomForWhatWasRead) {
    json array = json::array();
    // Fills the underlying array directly, in one step.
    array.get_ref<json::array_t&>().assign(1'000'000, json(1));
    array[2] = "x";
    std::vector<std::uint64_t, RecordingAllocator<std::uint64_t>> list;
    // The recorded maximum never falls by itself, so it is cleared just before the read being
    // measured.
    largest_request = 0;
    EXPECT_EQ(failure_of([&] { utils::json::read_value(array, list); }),
              "[json.exception.type_error.302] type must be number, but is string");
    // Two elements were read before the failure. The bound leaves room for any ordinary growth
    // step, yet lies far below the million that reserving the full size would request.
    EXPECT_LT(largest_request, 1000u);

    array[2] = 3;
    utils::json::read_value(array, list);
    // Guards the access to list[2] below.
    ASSERT_EQ(list.size(), 1'000'000u);
    EXPECT_EQ(list[2], 3u);
}

TEST(FieldAccessTest, TextListsAndMapsTakeOnlyStrings) {
    std::vector<std::string> paths{"old"};
    EXPECT_EQ(failure_of([&] { utils::json::read_value(json::parse(R"(["a", 1])"), paths); }),
              "[json.exception.type_error.302] type must be string, but is number");
    // "a" had been read successfully before the number failed, yet it does not show up in the
    // list.
    EXPECT_EQ(paths, std::vector<std::string>{"old"});
    utils::json::read_value(json::parse(R"(["a", "b"])"), paths);
    EXPECT_EQ(paths, (std::vector<std::string>{"a", "b"}));

    std::map<std::string, std::string> map{{"old", "x"}};
    EXPECT_EQ(failure_of([&] { utils::json::read_value(json::parse(R"({"a":1})"), map); }),
              "[json.exception.type_error.302] type must be string, but is number");
    EXPECT_EQ(failure_of([&] { utils::json::read_value(json::parse(R"("x")"), map); }),
              "[json.exception.type_error.302] type must be object, but is string");
    // Both failed reads left the old entry in place.
    EXPECT_EQ(map.size(), 1u);
    // A successful read replaces the map instead of merging into it: "old" is gone afterwards.
    utils::json::read_value(json::parse(R"({"b":"2","a":"1"})"), map);
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    // An empty array counts as an empty map, although other nodes that are not objects, such as
    // the string above, are refused.
    utils::json::read_value(json::parse("[]"), map);
    EXPECT_TRUE(map.empty());
}

}  // namespace
