// Received JSON text into a document: the library's strict parse, refused
// beyond the nesting depth that every reader and serialiser can walk and
// beyond the length of list that a reader may turn into records.
#include "engine/runtime/json/parse_document.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <exception>
#include <string>

#include "engine/runtime/json/compact_text.h"

namespace {

using utils::json::kMaxListElements;
using utils::json::kMaxNestingDepth;

// A depth of 3 gives [[[]]].
std::string nested_arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// A depth of 2 gives {"a":{"a":1}}. Each level opens with five characters, which the expected
// columns below rely on.
std::string nested_object_text(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += R"({"a":)";
    }
    return text + "1" + std::string(depth, '}');
}

// "read" and the depth of the document, or the exception's text.
std::string outcome(const std::string& text) {
    try {
        const auto document = utils::json::parse_document(text);
        std::size_t depth = 0;
        // Follows the first child down. An empty container ends the walk without being counted, so
        // three nested arrays read as 2, while three nested objects around a number read as 3.
        for (const auto* node = &document; node->is_structured() && !node->empty();
             node = &node->front()) {
            ++depth;
        }
        return "read " + std::to_string(depth);
    } catch (const std::exception& error) {
        return error.what();
    }
}

// The position is that of the bracket that opens the first level beyond the limit.
std::string too_deep_at(std::size_t line, std::size_t column) {
    return "[json.exception.parse_error.101] parse error at line " + std::to_string(line) +
           ", column " + std::to_string(column) + ": nesting deeper than " +
           std::to_string(kMaxNestingDepth) + " levels";
}

TEST(ParseDocumentTest, NestingIsRefusedBeyondTheLimit) {
    const std::size_t limit = kMaxNestingDepth;
    // The prefix is six characters long and its bracket is already one level, so the last opening
    // bracket of the nested arrays is one too many, at column limit + 6. A scan that took the
    // second backslash for an escape of the quote would miss these brackets.
    const std::string escaped_backslash = R"(["\\",)" + nested_arrays(limit) + "]";
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"arrays at the limit", nested_arrays(limit), "read " + std::to_string(limit - 1)},
        {"objects at the limit", nested_object_text(limit), "read " + std::to_string(limit)},
        {"arrays beyond", nested_arrays(limit + 1), too_deep_at(1, limit + 1)},
        {"objects beyond", nested_object_text(limit + 1), too_deep_at(1, 5 * limit + 1)},
        {"far beyond", nested_arrays(200'000), too_deep_at(1, limit + 1)},
        {"never closed", std::string(200'000, '['), too_deep_at(1, limit + 1)},
        {"on a later line", "\n \n" + nested_arrays(limit + 1), too_deep_at(3, limit + 1)},
        {"siblings do not add up",
         "[" + nested_arrays(limit - 1) + "," + nested_arrays(limit - 1) + "]",
         "read " + std::to_string(limit - 1)},
        {"brackets in strings do not count", R"(["\")" + std::string(1000, '[') + R"(", "{]"])",
         "read 1"},
        {"an escaped backslash ends its string", escaped_backslash, too_deep_at(1, limit + 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(c.text), c.expected);
    }
}

// `count` copies of `element`, comma-separated, between brackets.
std::string list_of(std::size_t count, const std::string& element) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? "" : ",";
        text += element;
    }
    return text + "]";
}

// An object of `count` members "k0", "k1", ... holding [].
std::string members(std::size_t count) {
    // A count of 2 gives {"k0":[],"k1":[]}.
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i) {
        text += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":[]";
    }
    return text + "}";
}

// "read" and the length of the document's first array, or the error text.
std::string list_outcome(const std::string& text) {
    try {
        const auto document = utils::json::parse_document(text);
        const auto* node = &document;
        // Steps through the first member of each object until something else is found. Every
        // object on the way needs a member, because begin() is dereferenced.
        while (node->is_object()) {
            node = &node->begin().value();
        }
        return "read " + std::to_string(node->size());
    } catch (const std::exception& error) {
        return error.what();
    }
}

// The line is fixed at 1 because the list texts contain no line breaks.
std::string too_long_at(std::size_t column) {
    return "[json.exception.parse_error.101] parse error at line 1, column " +
           std::to_string(column) + ": list of more than " + std::to_string(kMaxListElements) +
           " elements";
}

// The scan stops at the element past the limit, before the library builds
// anything: a short text of a million empty objects costs no document.
TEST(ParseDocumentTest, ListsAreRefusedBeyondTheLimit) {
    const std::size_t limit = kMaxListElements;
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // The column is where element limit + 1 begins. For "{}" that is one bracket, then limit times
    // three characters with the comma, then the next one: 3 * limit + 2. With blanks the step is
    // four characters, and the leading blank is skipped, giving 4 * limit + 3. The object prefix
    // adds five. A million elements fail at the same column as limit + 1.
    const Case cases[] = {
        {"objects at the limit", list_of(limit, "{}"), "read " + std::to_string(limit)},
        {"objects beyond", list_of(limit + 1, "{}"), too_long_at(3 * limit + 2)},
        {"a million objects", list_of(1'000'000, "{}"), too_long_at(3 * limit + 2)},
        {"numbers beyond", list_of(limit + 1, "7"), too_long_at(2 * limit + 2)},
        {"blanks between elements", list_of(limit + 1, " 0 "), too_long_at(4 * limit + 3)},
        {"nested in an object", R"({"a":)" + list_of(limit + 1, "0") + "}",
         too_long_at(5 + 2 * limit + 2)},
        {"elements that are lists count once", list_of(limit, "[1,2]"),
         "read " + std::to_string(limit)},
        {"siblings do not add up", list_of(2, list_of(limit, "0")), "read 2"},
        {"commas in strings do not count", "[\"" + std::string(2 * limit, ',') + "\"]", "read 1"},
        {"members of an object are no list", members(limit + 1), "read 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list_outcome(c.text), c.expected);
    }
}

TEST(ParseDocumentTest, OtherwiseTheLibrarysStrictParse) {
    // Outer blanks are skipped, the escape becomes the character itself, and the keys come out
    // sorted.
    EXPECT_EQ(
        utils::json::compact_text(utils::json::parse_document(R"( {"b":[1,{}],"a":"\u00e9"} )")),
        R"({"a":"é","b":[1,{}]})");
    // In turn: no text, text after the document, a comment, a trailing comma and an unfinished
    // object. The prefix leaves off the error number's last digit, so the check does not depend on
    // it.
    for (const char* text : {"", "{} x", "{/* c */}", "[1,]", R"({"a":)"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(outcome(text).starts_with("[json.exception.parse_error.10")) << outcome(text);
    }
}

}  // namespace
