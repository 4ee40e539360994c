// Logger levels taken from the environment variable SPDLOG_LEVEL, in spdlog's
// documented syntax: entries separated by commas, each either a level name,
// which sets the global level, or name=level for one logger ("warn,http=off").
// Names and levels are trimmed, level names are case-insensitive, "warn" and
// "err" are accepted, an unknown level name drops its entry, and the last
// entry for a name wins.
//
// spdlog 1.10 applies such settings only to loggers in its registry, and ours
// are not registered, so the engine reads and applies them itself.
#pragma once

#include <spdlog/common.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace logging {

struct LevelSettings {
    std::optional<spdlog::level::level_enum> global;
    std::map<std::string, spdlog::level::level_enum, std::less<>> per_logger;

    // The level for the logger of that exact name, else the global level, else
    // info.
    spdlog::level::level_enum level_for(std::string_view logger_name) const;
};

// Parses the text of SPDLOG_LEVEL; an empty text gives no settings.
LevelSettings parse_level_settings(std::string_view text);

// The settings read from SPDLOG_LEVEL on the first call, the same ever after.
// A value longer than 127 characters counts as unreadable and gives none.
const LevelSettings& environment_level_settings();

}  // namespace logging
