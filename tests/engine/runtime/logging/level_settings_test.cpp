/*
 * Checks that a comma-separated level text is split into an optional global level and a map of
 * levels by logger name, and that looking up a name in the result falls back in a fixed order. The
 * first test compares both parts for a table of texts; the second queries parsed settings.
 */
#include "engine/runtime/logging/level_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using logging::parse_level_settings;
using spdlog::level::level_enum;
namespace level = spdlog::level;

// An empty global means that the text left no usable global level, which differs from one set to
// info.
struct Case {
    std::string text;
    std::optional<level_enum> global;
    std::map<std::string, level_enum, std::less<>> per_logger;
};

TEST(ParseLevelSettings, FollowsSpdlogsSyntax) {
    // Case and the spaces around names and levels do not matter, but spaces inside a name stay. In
    // "warn,bogus" the second entry also addresses the global level, so it removes warn and leaves
    // none.
    const std::vector<Case> cases = {
        {"", std::nullopt, {}},
        {"debug", level::debug, {}},
        {"warn", level::warn, {}},
        {"warning", level::warn, {}},
        {"err", level::err, {}},
        {"OFF", level::off, {}},
        {"http=off", std::nullopt, {{"http", level::off}}},
        {"warn,http=off", level::warn, {{"http", level::off}}},
        {" download = Debug , web-service=critical ",
         std::nullopt,
         {{"download", level::debug}, {"web-service", level::critical}}},
        {"NetInfo Manager=trace", std::nullopt, {{"NetInfo Manager", level::trace}}},
        // Unknown level names drop their entry; empty entries are skipped.
        {"verbose", std::nullopt, {}},
        {"http=loud,,upload=info,", std::nullopt, {{"upload", level::info}}},
        // The last entry for a name wins, even when its level is unknown.
        {"info,error", level::err, {}},
        {"http=info,http=err", std::nullopt, {{"http", level::err}}},
        {"warn,bogus", std::nullopt, {}},
        {"http=warn,http=", std::nullopt, {}},
        // An entry without a name sets the global level.
        {"=error", level::err, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("SPDLOG_LEVEL=\"" + c.text + "\"");
        const logging::LevelSettings settings = parse_level_settings(c.text);
        EXPECT_EQ(settings.global, c.global);
        EXPECT_EQ(settings.per_logger, c.per_logger);
    }
}

// "http.parser" does not inherit from "http": only the whole name matches, so it gets the global
// warn instead of off.
TEST(LevelSettings, ExactNameThenGlobalThenInfo) {
    const logging::LevelSettings settings = parse_level_settings("warn,http=off");
    EXPECT_EQ(settings.level_for("http"), level::off);
    EXPECT_EQ(settings.level_for("http.parser"), level::warn);
    EXPECT_EQ(settings.level_for(""), level::warn);
    EXPECT_EQ(parse_level_settings("http=off").level_for("download"), level::info);
}

}  // namespace
