/*
 * Runs parse_int over tables of texts for 16-bit and 64-bit unsigned targets. Leading digits are
 * read and the rest is ignored, so "12ab" gives 12. A text that does not start with a digit is
 * invalid, including one with a blank or a sign in front.
 */
#include "engine/runtime/utils/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kInvalid = "Failed parse int: Invalid argument";
const std::string kOutOfRange = "Failed parse int: Numerical result out of range";

template <typename Unsigned>
struct Case {
    std::string text;
    std::optional<Unsigned> value;  // none: fails with `error`
    std::string error;
};

template <typename Unsigned>
void check(const std::vector<Case<Unsigned>>& cases) {
    // No case expects this number, so a failed parse that wrote to its target would be noticed.
    constexpr Unsigned kUntouched = 4242;
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        Unsigned value = kUntouched;
        const auto parsed = utils::parse_int(c.text, value);
        if (c.value) {
            // A failed ASSERT returns from check and skips the remaining cases of the table,
            // whereas a wrong value lets them continue.
            ASSERT_TRUE(parsed.has_value()) << parsed.error();
            EXPECT_EQ(value, *c.value);
        } else {
            ASSERT_FALSE(parsed.has_value());
            EXPECT_EQ(parsed.error(), c.error);
            EXPECT_EQ(value, kUntouched);
        }
    }
}

TEST(ParseInt, SixteenBit) {
    check<std::uint16_t>({
        {"0", 0, ""},
        {"443", 443, ""},
        {"65535", 65535, ""},
        {"0080", 80, ""},
        {"12ab", 12, ""},
        {"8080/path", 8080, ""},
        {"65536", std::nullopt, kOutOfRange},
        {"99999999999999999999999", std::nullopt, kOutOfRange},
        {"", std::nullopt, kInvalid},
        {"abc", std::nullopt, kInvalid},
        {" 1", std::nullopt, kInvalid},
        {"+1", std::nullopt, kInvalid},
        {"-1", std::nullopt, kInvalid},
    });
}

TEST(ParseInt, SixtyFourBit) {
    // The first text is 2^64 - 1, the largest value that fits; one more is reported as out of
    // range and does not wrap to 0.
    check<std::uint64_t>({
        {"18446744073709551615", 18446744073709551615u, ""},
        {"1048576\r\n", 1048576, ""},
        {"18446744073709551616", std::nullopt, kOutOfRange},
        {"", std::nullopt, kInvalid},
        {"x1", std::nullopt, kInvalid},
    });
}

}  // namespace
