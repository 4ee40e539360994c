/*
 * Breaks system texts into values without throwing on malformed content: unusable input gives
 * zero, an empty result or nullopt. forEachField does the line splitting for the CPU, memory and
 * os-release parsers, which differ in their separator and in how they treat repeated keys. The
 * locale and machine name functions work on a single string and stand apart from it.
 */
#include "engine/system/device/device_parsers.h"

#include <charconv>
#include <limits>
#include <regex>

namespace device {

namespace {

std::string_view trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    // Blank-only text must leave here, because the subtraction below needs a valid first position.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Calls visit(key, value) for every "key : value" line.
template <typename Visit>
void forEachField(std::string_view text, char separator, Visit visit) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The text advances before the separator check, so the continue below cannot loop on the
        // same line. A last line without a newline is still handled, as substr accepts npos as its
        // length.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Only the first separator splits, so a value may contain more of them: "A=b=c" gives key
        // "A" and value "b=c".
        const auto split = line.find(separator);
        if (split == std::string_view::npos) {
            continue;
        }
        visit(trim(line.substr(0, split)), trim(line.substr(split + 1)));
    }
}

std::uint64_t leadingNumber(std::string_view text) {
    std::uint64_t value = 0;
    // Parsing stops at the first character that is not a digit: "2400.123" gives 2400 and "16384
    // kB" gives 16384. Without leading digits, or on overflow, value stays 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string unquote(std::string_view value) {
    // Single-quoted text is taken literally, backslashes included. A lone or mismatched quote is
    // kept as part of the value.
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        return std::string(value.substr(1, value.size() - 2));
    }
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        return std::string(value);
    }
    value = value.substr(1, value.size() - 2);
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        constexpr std::string_view escapable = "\\\"$`";
        // The bounds test keeps a trailing backslash as it is. A backslash before another
        // character also stays, so \n remains two characters.
        if (value[i] == '\\' && i + 1 < value.size() &&
            escapable.find(value[i + 1]) != std::string_view::npos) {
            ++i;
        }
        text += value[i];
    }
    return text;
}

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}

}  // namespace

CpuSummary parseCpuInfo(std::string_view text) {
    CpuSummary summary;
    std::size_t processors = 0;
    std::optional<std::string> legacyModel;
    forEachField(text, ':', [&](std::string_view key, std::string_view value) {
        // Case matters here: lower-case "processor" counts a logical processor, while "Processor"
        // below holds a model text.
        if (key == "processor") {
            ++processors;
        } else if (key == "vendor_id" && summary.vendor.empty()) {
            summary.vendor = value;
        } else if (key == "model name" && summary.model.empty()) {
            summary.model = value;
        } else if (key == "Processor" && !legacyModel) {
            legacyModel = std::string(value);
        } else if (key == "cpu MHz" && summary.frequency == 0) {
            summary.frequency = leadingNumber(value);
        }
    });
    summary.count = static_cast<std::uint16_t>(processors);
    if (summary.model.empty() && legacyModel) {
        summary.model = *legacyModel;
    }
    return summary;
}

std::uint64_t parseMemTotal(std::string_view text) {
    std::uint64_t bytes = 0;
    forEachField(text, ':', [&](std::string_view key, std::string_view value) {
        if (key == "MemTotal" && bytes == 0) {
            const std::uint64_t kilobytes = leadingNumber(value);
            // Guards the multiplication against wrapping; a larger number leaves the result at 0.
            // Normally 16384 kB becomes 16777216 bytes.
            if (kilobytes <= std::numeric_limits<std::uint64_t>::max() / 1024) {
                bytes = kilobytes * 1024;
            }
        }
    });
    return bytes;
}

std::map<std::string, std::string> parseOsRelease(std::string_view text) {
    std::map<std::string, std::string> fields;
    forEachField(text, '=', [&](std::string_view key, std::string_view value) {
        if (key.empty() || key.front() == '#') {
            return;
        }
        // A repeated key keeps its last value, the opposite of the CPU fields.
        fields.insert_or_assign(std::string(key), unquote(value));
    });
    return fields;
}

std::optional<std::string> languageFromLocaleSetting(std::string_view setting) {
    // The length is checked first because both characters are indexed. "en" passes with nothing
    // after it, while "eng" fails the separator test below.
    if (setting.size() < 2 || !isLower(setting[0]) || !isLower(setting[1])) {
        return std::nullopt;
    }
    if (setting.size() > 2 && std::string_view("_.@-").find(setting[2]) == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(setting.substr(0, 2));
}

std::optional<std::string> languageFromLocaleName(const std::string& name) {
    // Static, so the pattern is compiled once, on the first call. The semicolon is required:
    // "LC_CTYPE=de_DE;" gives "de", the same text without it gives nothing.
    static const std::regex pattern("LC_CTYPE=([a-z]{2}).*?;", std::regex::ECMAScript);
    std::smatch match;
    if (std::regex_search(name, match, pattern) && match[1].matched) {
        return match[1].str();
    }
    return std::nullopt;
}

std::string cpuArchitectureName(std::string_view machine) {
    constexpr std::string_view prefix = "aarch";
    // Only the prefix is exchanged and the rest is kept, so "aarch64_be" becomes "arm64_be";
    // "x86_64" passes unchanged.
    if (machine.starts_with(prefix)) {
        return "arm" + std::string(machine.substr(prefix.size()));
    }
    return std::string(machine);
}

}  // namespace device
