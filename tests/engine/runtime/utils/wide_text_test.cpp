#include "engine/runtime/utils/wide_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(WideText, RoundTripsEveryPlane) {
    const std::vector<std::pair<std::wstring, std::string>> cases = {
        {L"", ""},
        {L"wlan0", "wlan0"},
        {L"Caf\u00e9", "Caf\xc3\xa9"},
        {L"\u20ac100",
         "\xe2\x82\xac"
         "100"},
        {L"\U0001F4F6 net", "\xf0\x9f\x93\xb6 net"},
        {L"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
    };
    for (const auto& [wide, utf8] : cases) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(utils::wide_to_utf8(wide.c_str()), utf8);
        EXPECT_EQ(utils::wide_to_narrow(wide), utf8);
        EXPECT_EQ(utils::utf8_to_wide(utf8), wide);
    }
}

TEST(WideText, InvalidUtf8BecomesOneReplacementPerBadSequence) {
    const std::vector<std::pair<std::string, std::wstring>> cases = {
        {"a\xff"
         "b",
         L"a\uFFFDb"},
        {"\xc3", L"\uFFFD"},                                // cut short at the end
        {"\xc3(", L"\uFFFD("},                              // cut short: the next byte survives
        {"\xe2\x82", L"\uFFFD"},                            // two bytes of three
        {"\xc0\xaf", L"\uFFFD\uFFFD"},                      // overlong "/"
        {"\xed\xa0\x80", L"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xf4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\x80x", L"\uFFFDx"},                              // stray continuation byte
    };
    for (const auto& [utf8, wide] : cases) {
        EXPECT_EQ(utils::utf8_to_wide(utf8), wide);
    }
}

TEST(WideText, InvalidWideCharactersBecomeReplacements) {
    const std::wstring text{L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000)};
    EXPECT_EQ(utils::wide_to_narrow(text), "a\xef\xbf\xbd\xef\xbf\xbd");
}

TEST(WideToNarrow, KeepsMultibyteTextWholeWithoutPadding) {
    // Five wide characters, eight UTF-8 bytes: nothing cut, no NUL added.
    const std::string narrow = utils::wide_to_narrow(L"\u00fcber\u20ac");
    EXPECT_EQ(narrow,
              "\xc3\xbc"
              "ber\xe2\x82\xac");
    EXPECT_EQ(narrow.find('\0'), std::string::npos);
    // Embedded NULs of the wide text are characters like any other.
    EXPECT_EQ(utils::wide_to_narrow(L"a\0b"s), "a\0b"s);
    EXPECT_EQ(utils::wide_to_utf8(nullptr), "");
}

}  // namespace
