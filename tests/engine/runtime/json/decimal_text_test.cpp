#include "engine/runtime/json/decimal_text.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using utils::json::parse_floating_text;
using utils::json::parse_integer_text;

// The converted value as text, or the exception's text.
template <class Parse>
std::string outcome(Parse parse, std::string_view text) {
    try {
        return fmt::format("{}", parse(text));
    } catch (const std::exception& error) {
        return error.what();
    }
}

struct TextCase {
    std::string_view text;
    std::string_view expected;
};

TEST(DecimalTextTest, IntegerTextReadsLikeStoll) {
    const TextCase cases[] = {
        {" \t42abc", "42"},
        {"+7", "7"},
        {"-1", "-1"},
        {"007", "7"},
        {"1e3", "1"},
        {"9223372036854775807", "9223372036854775807"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"9223372036854775808", "stoll argument out of range"},
        {"-9223372036854775809", "stoll argument out of range"},
        {"99999999999999999999", "stoll argument out of range"},
        {"", "invalid stoll argument"},
        {"abc", "invalid stoll argument"},
        {"+", "invalid stoll argument"},
        {"- 1", "invalid stoll argument"},
        {"+-1", "invalid stoll argument"},
        {"true", "invalid stoll argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(outcome(parse_integer_text, c.text), c.expected);
    }
}

TEST(DecimalTextTest, FloatingTextReadsLikeStoldInDoubleRange) {
    const TextCase cases[] = {
        {"1e3", "1000"},
        {" 2.5kg", "2.5"},
        {"-.5", "-0.5"},
        {"+4.", "4"},
        {"0x10", "16"},
        {"0x", "0"},
        {"inf", "inf"},
        {"1e308", "1e+308"},
        {"1e400", "stold argument out of range"},
        {"-1e400", "stold argument out of range"},
        {"1e-400", "stold argument out of range"},
        {"", "invalid stold argument"},
        {"abc", "invalid stold argument"},
        {"e5", "invalid stold argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(outcome(parse_floating_text, c.text), c.expected);
    }
}

// One sign only: the sign is taken before the number, so a second one must not
// reach the number conversion, which would accept a "-" of its own.
TEST(DecimalTextTest, FloatingTextTakesOneSign) {
    const TextCase cases[] = {
        {"--1", "invalid stold argument"},
        {"+-5", "invalid stold argument"},
        {"-+1", "invalid stold argument"},
        {"++1", "invalid stold argument"},
        {" --48.85", "invalid stold argument"},
        {"-48.85", "-48.85"},
        {"+48.85", "48.85"},
        {"-0x10", "-16"},
        {"0x-5", "0"},  // no hexadecimal digit after "0x": the 0 before it
        {"-0x-5", "-0"},
        {"0xinf", "0"},
        {"0x.8", "0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(outcome(parse_floating_text, c.text), c.expected);
    }
}

// A host (a GUI toolkit, for one) may switch the process to a locale whose
// decimal mark is a comma; record texts must read the same regardless.
TEST(DecimalTextTest, FloatingTextIgnoresTheProcessLocale) {
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    EXPECT_DOUBLE_EQ(parse_floating_text("0.75"), 0.75);
    std::setlocale(LC_NUMERIC, previous.c_str());
}

}  // namespace
