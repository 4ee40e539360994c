/*
 * Checks how JSON values are turned into C++ numbers, strings and booleans, by running tables of
 * JSON texts against the exact text of the result or of the exception. For each row the text is
 * parsed, read into a target that starts at a sentinel, and reduced to one string, so that success
 * and failure are compared in the same way. A failure that changed the target yields a string of
 * its own and so fails the row. The last test reads a named field instead and keeps one target
 * across its calls, to show that failed reads leave the earlier value.
 */
#include "engine/runtime/json/value_readers.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using nlohmann::json;

// The three prefixes stop just before the JSON type name, which err() appends: with "object" the
// text ends in "but is object". They repeat the library's own wording, so a change of that wording
// fails the rows that use them.
constexpr std::string_view number_error =
    "[json.exception.type_error.302] type must be number, but is ";
constexpr std::string_view string_error =
    "[json.exception.type_error.302] type must be string, but is ";
constexpr std::string_view bool_error =
    "[json.exception.type_error.302] type must be boolean, but is ";

std::string err(std::string_view prefix, std::string_view kind) {
    return std::string(prefix) + std::string(kind);
}

// Reads the JSON text into a T through the reader; gives the value as text or
// the exception's text. The target starts at a sentinel so that a failure that
// wrote it would show.
template <class T>
std::string read_as(std::string_view text) {
    // 99 fits the narrowest target, an unsigned 8-bit integer, and is exact in float and double,
    // so the comparison in the handler needs no tolerance.
    T target = T(99);
    try {
        // Parsing sits inside the try as well, so a malformed row shows up as a mismatch with the
        // parser's message instead of ending the test.
        utils::json::read_number(json::parse(text), target);
    } catch (const std::exception& error) {
        if (target != T(99)) {
            return "target written on failure";
        }
        return error.what();
    }
    // Unary plus promotes the 8-bit and 16-bit targets to int, so that they are formatted as
    // numbers: 300 read into 8 bits gives "44".
    return fmt::format("{}", +target);
}

// The function pointer carries the target type, which lets one table mix rows for different
// instantiations of read_as. The target text serves only as a label in the trace.
struct NumberCase {
    std::string (*read)(std::string_view);
    std::string_view target;
    std::string_view json;
    std::string expected;
};

TEST(ValueReadersTest, NumbersByTargetWidth) {
    // Narrow targets keep the low bits: 300 - 256 = 44, 70000 - 65536 = 4464, and 40000 - 65536 =
    // -25536 when signed. Integer text is read up to the first character that does not belong to
    // it, so "1e3" gives 1, while a double target takes the exponent and gives 1000. As text,
    // 18446744073709551615 is beyond the signed 64-bit range and fails, though the same JSON
    // number is accepted. An empty array counts as 0, but an empty object is an error.
    const NumberCase cases[] = {
        // Narrow integers: text, booleans and floating numbers are accepted, then cut.
        {read_as<std::uint32_t>, "u32", R"(" 42abc")", "42"},
        {read_as<std::uint32_t>, "u32", R"("+7")", "7"},
        {read_as<std::uint32_t>, "u32", R"("-1")", "4294967295"},
        {read_as<std::uint32_t>, "u32", R"("4294967296")", "0"},
        {read_as<std::uint32_t>, "u32", R"("1e3")", "1"},
        {read_as<std::uint32_t>, "u32", R"("")", "invalid stoll argument"},
        {read_as<std::uint32_t>, "u32", R"("abc")", "invalid stoll argument"},
        {read_as<std::uint32_t>, "u32", R"("99999999999999999999")", "stoll argument out of range"},
        {read_as<std::uint32_t>, "u32", "3.9", "3"},
        {read_as<std::uint32_t>, "u32", "true", "1"},
        {read_as<std::uint32_t>, "u32", "false", "0"},
        {read_as<std::uint32_t>, "u32", "null", "0"},
        {read_as<std::uint32_t>, "u32", "[]", "0"},
        {read_as<std::uint32_t>, "u32", "{}", err(number_error, "object")},
        {read_as<std::uint32_t>, "u32", "[1]", err(number_error, "array")},
        {read_as<std::uint8_t>, "u8", "300", "44"},
        {read_as<std::uint8_t>, "u8", "2.9", "2"},
        {read_as<std::uint8_t>, "u8", "true", "1"},
        {read_as<std::uint16_t>, "u16", "70000", "4464"},
        {read_as<std::uint16_t>, "u16", "-1", "65535"},
        {read_as<std::uint16_t>, "u16", R"("-1")", "65535"},
        {read_as<std::int16_t>, "i16", R"("-42")", "-42"},
        {read_as<std::int16_t>, "i16", R"("70000")", "4464"},
        {read_as<std::int16_t>, "i16", R"("40000")", "-25536"},
        {read_as<std::int16_t>, "i16", "65535", "-1"},
        {read_as<std::int16_t>, "i16", "-3.9", "-3"},
        {read_as<std::int32_t>, "i32", "1e30", "-1"},  // saturates at int64, then cut
        // 64-bit integers refuse booleans and keep the full width.
        {read_as<std::uint64_t>, "u64", "18446744073709551615", "18446744073709551615"},
        {read_as<std::uint64_t>, "u64", R"("18446744073709551615")", "stoll argument out of range"},
        {read_as<std::uint64_t>, "u64", R"("8589934592")", "8589934592"},
        {read_as<std::uint64_t>, "u64", "-1", "18446744073709551615"},
        {read_as<std::uint64_t>, "u64", "1e19", "10000000000000000000"},
        {read_as<std::uint64_t>, "u64", "true", err(number_error, "boolean")},
        {read_as<std::int64_t>, "i64", "true", err(number_error, "boolean")},
        {read_as<std::int64_t>, "i64", "null", "0"},
        // Floating targets: double refuses booleans, float takes them.
        {read_as<double>, "double", R"("1e3")", "1000"},
        {read_as<double>, "double", R"(" 2.5")", "2.5"},
        {read_as<double>, "double", R"("1e400")", "stold argument out of range"},
        {read_as<double>, "double", R"("x")", "invalid stold argument"},
        {read_as<double>, "double", "5", "5"},
        {read_as<double>, "double", "18446744073709551615", "1.8446744073709552e+19"},
        {read_as<double>, "double", "true", err(number_error, "boolean")},
        {read_as<double>, "double", "{}", err(number_error, "object")},
        {read_as<float>, "float", "true", "1"},
        {read_as<float>, "float", R"("0.5")", "0.5"},
        {read_as<float>, "float", "1e300", "inf"},
    };
    for (const auto& c : cases) {
        // The same JSON text occurs with several targets and different outcomes, such as "true",
        // so the trace needs both parts to identify a row.
        SCOPED_TRACE(fmt::format("{} <- {}", c.target, c.json));
        EXPECT_EQ(c.read(c.json), c.expected);
    }
}

// The sentinel comes from the caller, since 99 suits neither a string nor a bool. T is named
// explicitly at the calls: deduced from a literal such as "sentinel" it would be a pointer.
template <class T, class Read>
std::string read_with(Read read, std::string_view text, T sentinel) {
    T target = sentinel;
    try {
        read(json::parse(text), target);
    } catch (const std::exception& error) {
        if (target != sentinel) {
            return "target written on failure";
        }
        return error.what();
    }
    // A bool is formatted as "true" or "false", which is the form the flag rows expect.
    return fmt::format("{}", target);
}

struct ReadTextCase {
    std::string_view json;
    std::string expected;
};

TEST(ValueReadersTest, TextsTakeStringsAndObjects) {
    // Objects are written back as compact JSON with their keys in sorted order, so {"b":1,"a":"é"}
    // comes out with "a" first and é unescaped. Null and the empty array must overwrite the
    // sentinel with an empty string, whereas an array with elements is an error.
    const ReadTextCase cases[] = {
        {R"("plain")", "plain"},
        {R"({"b":1,"a":"é"})", R"({"a":"é","b":1})"},
        {R"({ "a" : [ 1 , 2 ] })", R"({"a":[1,2]})"},
        {"{}", "{}"},
        {"null", ""},
        {"[]", ""},
        {"42", err(string_error, "number")},
        {"true", err(string_error, "boolean")},
        {R"(["a"])", err(string_error, "array")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto read = [](const json& node, std::string& t) {
            utils::json::read_string(node, t);
        };
        EXPECT_EQ(read_with<std::string>(read, c.json, "sentinel"), c.expected);
    }
}

TEST(ValueReadersTest, FlagsTakeBooleansAndDigitTexts) {
    // Text is read as an integer and any value but zero means true: " -1x" gives -1, hence true.
    // The word "true" as text has no digits and fails. Bare JSON numbers are refused, even 0 and
    // 1, although their text forms pass.
    const ReadTextCase cases[] = {
        {"true", "true"},
        {"false", "false"},
        {R"("0")", "false"},
        {R"("2")", "true"},
        {R"(" -1x")", "true"},
        {R"("true")", "invalid stoll argument"},
        {R"("99999999999999999999")", "stoll argument out of range"},
        {"null", "false"},
        {"[]", "false"},
        {"1", err(bool_error, "number")},
        {"0", err(bool_error, "number")},
        {"{}", err(bool_error, "object")},
        {"[true]", err(bool_error, "array")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto read = [](const json& node, bool& t) { utils::json::read_bool(node, t); };
        // Start from the opposite of a success so that a silent no-op shows.
        const bool sentinel = c.expected != "true";
        // Rows that expect an error start from true, so a reader that cleared the flag before
        // throwing would be reported as having written it.
        EXPECT_EQ(read_with<bool>(read, c.json, sentinel), c.expected);
    }
}

TEST(ValueReadersTest, NumberFieldNeedsAnObjectWithTheKey) {
    // Starts away from 8080, so the first check passes only if the text field was converted and
    // stored.
    std::uint16_t port = 1;
    utils::json::read_number_field(json::parse(R"({"TCPPort":"8080"})"), "TCPPort", port);
    EXPECT_EQ(port, 8080);

    // The lambda captures port by reference, so the failing reads below aim at the variable that
    // already holds 8080.
    const auto failure = [&](std::string_view text) {
        try {
            utils::json::read_number_field(json::parse(text), "TCPPort", port);
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        // Reached only when nothing was thrown; the comparison then fails with a readable text.
        return std::string("no failure");
    };
    EXPECT_EQ(failure("[1]"), "[json.exception.type_error.304] cannot use at() with array");
    // The key is matched with its case: "tcpport" does not stand in for "TCPPort".
    EXPECT_EQ(failure(R"({"tcpport":1})"),
              "[json.exception.out_of_range.403] key 'TCPPort' not found");
    // Neither the wrong container nor the missing key may disturb the value read earlier.
    EXPECT_EQ(port, 8080);
}

}  // namespace
