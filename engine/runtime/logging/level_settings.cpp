/*
 * Turns the text of SPDLOG_LEVEL into a global level and levels by logger name. The parser first
 * gathers the raw entries and then checks their level names, so duplicates are settled before an
 * unknown level is dropped. The settings for the process are built once, and level_for() looks a
 * logger's level up in them.
 */
#include "engine/runtime/logging/level_settings.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace logging {

namespace {

constexpr std::string_view kBlanks = " \n\r\t";
constexpr std::size_t kMaxEnvironmentValue = 127;

// Text of blanks alone gives an empty string; as a name, that is the key of the global level.
std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

// Only ASCII letters change, whatever the locale of the host process.
std::string lower_case(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

}  // namespace

spdlog::level::level_enum LevelSettings::level_for(std::string_view logger_name) const {
    if (auto it = per_logger.find(logger_name); it != per_logger.end()) {
        return it->second;
    }
    return global.value_or(spdlog::level::info);
}

// With "info,http=debug,http=loud" the map holds loud for http, which is no level, so http gets no
// entry of its own and falls back to the global info.
LevelSettings parse_level_settings(std::string_view text) {
    // The last entry for a name wins before its level is checked, so an unknown
    // level name after a valid one leaves that name unset.
    std::unordered_map<std::string, std::string> last_entry;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (entry.empty()) {
            continue;
        }
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) {
            last_entry[std::string()] = trimmed(entry);
        } else {
            last_entry[trimmed(entry.substr(0, equals))] = trimmed(entry.substr(equals + 1));
        }
    }

    LevelSettings settings;
    for (const auto& [name, value] : last_entry) {
        const std::string level_name = lower_case(value);
        const spdlog::level::level_enum level = spdlog::level::from_str(level_name);
        // from_str answers off for a name it does not know, so off counts only when it was really
        // written.
        if (level == spdlog::level::off && level_name != "off") {
            continue;
        }
        if (name.empty()) {
            settings.global = level;
        } else {
            settings.per_logger[name] = level;
        }
    }
    return settings;
}

const LevelSettings& environment_level_settings() {
    static const LevelSettings settings = [] {
        const char* value = std::getenv("SPDLOG_LEVEL");
        // An absent or overlong value gives empty settings, under which level_for() returns info
        // for every name.
        if (value == nullptr || std::string_view(value).size() > kMaxEnvironmentValue) {
            return LevelSettings{};
        }
        return parse_level_settings(value);
    }();
    return settings;
}

}  // namespace logging
