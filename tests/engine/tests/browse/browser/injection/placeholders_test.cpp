// Filling injection scripts, and the wait script's "not ready yet".
#include "engine/tests/browse/browser/injection/placeholders.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/logging/engine_loggers.h"
#include "support/logger_lines.h"

namespace browser::injection {

// Standing in browser::injection lets GoogleTest find this overload by argument-dependent lookup
// through FillFailure; in the unnamed namespace below it would not be picked up. A failed fill
// prints as the bare word "failed", so the reason has to come from the logged lines.
void PrintTo(const std::expected<std::string, FillFailure>& filled, std::ostream* out) {
    *out << (filled ? testing::PrintToString(*filled) : std::string("failed"));
}

}  // namespace browser::injection

namespace {

using browser::injection::fillInjectionPlaceholders;
using browser::injection::isNullResult;

// Near misses must come back unchanged: one closing brace too few, blanks inside the braces, lower
// case, an unknown name or an INJECTION_RETURN_ without a number is plain script text and no
// failure.
TEST(InjectionPlaceholdersTest, EachPlaceholderIsReplacedAndEverythingElseStays) {
    struct Case {
        const char* script;
        std::vector<std::string> results;
        const char* filled;
    };
    // With three braces only the inner pairs belong to the placeholder, so "{{{OS_NAME}}}" keeps
    // one brace on each side. An index is read as a number: "01" is 1 and picks "second".
    const Case cases[] = {
        {"var p='{{PLATFORM}}';", {}, "var p='desktop';"},
        {"{{PLATFORM}}{{PLATFORM}}", {}, "desktopdesktop"},
        {"{{{OS_NAME}}}", {}, "{Debian}"},
        {"{{OS_NAME}}/{{OS_VERSION}}", {}, "Debian/12.4"},
        {"f('{{FEATURES}}')", {}, "f('HANDLE_RELOAD,FORCE_RELOAD_ONCE')"},
        {"{{OS_NAME}", {}, "{{OS_NAME}"},
        {"{{ OS_NAME }}", {}, "{{ OS_NAME }}"},
        {"{{os_name}}", {}, "{{os_name}}"},
        {"{{BROWSER}} {{INJECTION_RETURN_}}", {}, "{{BROWSER}} {{INJECTION_RETURN_}}"},
        {"", {}, ""},
        {"a={{INJECTION_RETURN_0}};b={{INJECTION_RETURN_01}}",
         {"first", "second"},
         "a=first;b=second"},
        // An earlier answer goes in as it is, never searched again.
        {"{{INJECTION_RETURN_0}}", {"x{{OS_NAME}}"}, "x{{OS_NAME}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The comparison holds only for a result with a value, so a failed fill fails the case as
        // well.
        EXPECT_EQ(fillInjectionPlaceholders(c.script, c.results, "Debian", "12.4"),
                  std::string(c.filled));
    }
}

TEST(InjectionPlaceholdersTest, EmptySystemTextsAreInsertedEmpty) {
    // An empty name or version is still a value: the placeholder goes away and only "[|]" is left.
    EXPECT_EQ(fillInjectionPlaceholders("[{{OS_NAME}}|{{OS_VERSION}}]", {}, "", ""),
              std::string("[|]"));
}

// An index must be below the number of earlier answers: with two answers 1 is the last good one
// and 2 fails. One bad index fails the whole fill, even where {{PLATFORM}} before it could be
// replaced.
TEST(InjectionPlaceholdersTest, AnAnswerIndexBeyondTheEarlierAnswersFailsTheFill) {
    struct Case {
        const char* script;
        std::vector<std::string> results;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"{{INJECTION_RETURN_0}}",
         {},
         {"[error] Query placeholder id 0 out of available results (0)"}},
        {"{{PLATFORM}} {{INJECTION_RETURN_2}}",
         {"a", "b"},
         {"[error] Query placeholder id 2 out of available results (2)"}},
        // Too large for 64 bits: no index at all, so nothing to report.
        {"{{INJECTION_RETURN_99999999999999999999}}", {"a"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        zelto_test::LoggerLines lines(logging::loggers::browser_injection());
        EXPECT_FALSE(fillInjectionPlaceholders(c.script, c.results, "Debian", "12.4"));
        EXPECT_EQ(lines.lines(), c.logged);
    }
}

// Only the lower-case word at the very start counts. The empty text is not null here, although an
// injection run polls again on it, so a caller that wants both has to test for both.
TEST(InjectionPlaceholdersTest, OnlyNullFollowedByWhiteSpaceMeansNotReady) {
    struct Case {
        const char* text;
        bool null;
    };
    const Case cases[] = {
        {"null", true},   {"null\n", true}, {"null   ", true},   {"null \t\r\n\v\f", true},
        {" null", false}, {"NULL", false},  {"nullnull", false}, {"null x", false},
        {"", false},      {"nul", false},
    };
    for (const Case& c : cases) {
        // PrintToString escapes control characters, so a failing "null\n" is readable in the
        // trace.
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(isNullResult(c.text), c.null);
    }
}

}  // namespace
