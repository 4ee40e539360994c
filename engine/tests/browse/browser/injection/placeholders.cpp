// Filling injection scripts.
#include "engine/tests/browse/browser/injection/placeholders.h"

#include <charconv>
#include <cstdint>
#include <regex>
#include <string_view>

#include "engine/runtime/logging/engine_loggers.h"

namespace browser::injection {

namespace {

// Groups: 2 OS_NAME, 3 OS_VERSION, 4 PLATFORM, 5 FEATURES, 6 INJECTION_RETURN
// with its digits in 7.
const std::regex& placeholderPattern() {
    // Built once, on the first call. It must outlive the regex iterators, which keep a pointer to
    // it. Any other name in double braces does not match and stays in the script as it is.
    static const std::regex pattern(
        R"(\{\{((OS_NAME)|(OS_VERSION)|(PLATFORM)|(FEATURES)|(INJECTION_RETURN_([0-9]+)))\}\})",
        std::regex::ECMAScript);
    return pattern;
}

constexpr const char* kInjectionPlatform = "desktop";
constexpr const char* kInjectionFeatures = "HANDLE_RELOAD,FORCE_RELOAD_ONCE";

// The answer that {{INJECTION_RETURN_<digits>}} names.
std::expected<std::string, FillFailure> earlierResult(const std::string& digits,
                                                      const std::vector<std::string>& results) {
    std::uint64_t index = 0;
    // The pattern lets only digits through, so what fails here is a number too large for 64 bits.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        return std::unexpected(FillFailure{});
    }
    // Indexes count from 0: with two earlier answers, 0 and 1 are valid and 2 fails. The first
    // command of a pass has no answers yet, so any index fails there.
    if (index >= results.size()) {
        logging::loggers::browser_injection()->error(
            "Query placeholder id {} out of available results ({})", index, results.size());
        return std::unexpected(FillFailure{});
    }
    return results[static_cast<std::size_t>(index)];
}

}  // namespace

std::expected<std::string, FillFailure> fillInjectionPlaceholders(
    const std::string& script, const std::vector<std::string>& results, const std::string& osName,
    const std::string& osVersion) {
    std::string filled;
    filled.reserve(script.size());
    auto rest = script.cbegin();
    // The iterator walks the original script, not the filled text, so placeholders inside an
    // inserted value are not expanded.
    for (std::sregex_iterator it(script.cbegin(), script.cend(), placeholderPattern()), end;
         it != end; ++it) {
        const std::smatch& match = *it;
        // `rest` marks the first character not copied yet. For "a{{PLATFORM}}b" this appends "a"
        // and moves `rest` to "b"; "desktop" follows, and the tail after the loop gives
        // "adesktopb".
        filled.append(rest, match[0].first);
        rest = match[0].second;
        if (match[2].matched) {
            filled += osName;
        } else if (match[3].matched) {
            filled += osVersion;
        } else if (match[4].matched) {
            filled += kInjectionPlatform;
        } else if (match[5].matched) {
            filled += kInjectionFeatures;
        } else {
            // Only group 6 is left here. A failure drops the partly filled text, and
            // Manager::runCommand then ends before running either script.
            auto result = earlierResult(match[7].str(), results);
            if (!result) {
                return result;
            }
            filled += *result;
        }
    }
    filled.append(rest, script.cend());
    return filled;
}

// Manager::runCommand polls again on such an answer. Empty text gives false here and is tested
// separately there.
bool isNullResult(const std::string& text) {
    // What null\s* matches, without the regex engine's recursion per
    // character of a long white-space tail.
    constexpr std::string_view kNull = "null";
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    // "null" and "null\n" are true; "nullable" and " null" are false. For exactly "null" the
    // search starts at the end of the text and finds nothing.
    return text.starts_with(kNull) &&
           text.find_first_not_of(kSpace, kNull.size()) == std::string::npos;
}

}  // namespace browser::injection
