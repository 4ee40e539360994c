// Filling the web player's templates.
#include "engine/tests/web_stream/page_fillers.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/runtime/json/compact_text.h"
#include "engine/runtime/utils/base64.h"

namespace test_manager::web_stream {

namespace {

// Group 1 encloses the alternatives, so the selecting groups start at 2.
constexpr std::size_t kFirstSelectingGroup = 2;

// The doubled parentheses give this lone placeholder a group 2 too, so it works with the same
// kFirstSelectingGroup as the patterns with several alternatives.
const std::regex& video_id_pattern() {
    static const std::regex pattern(R"(\{\{((VIDEO_ID))\}\})", std::regex::ECMAScript);
    return pattern;
}

const std::regex& script_pattern() {
    // The order of the alternatives is the order of the replacements in renderStreamPage:
    // QUALITIES is group 4, and 4 - 2 picks entry 2. Change both together.
    static const std::regex pattern(
        R"(\{\{((PLATFORM_INFO)|(FEATURES)|(QUALITIES)|(TEST_CONFIG))\}\})",
        std::regex::ECMAScript);
    return pattern;
}

const std::regex& json_pattern() {
    static const std::regex pattern(R"(\{\{((JSON))\}\})", std::regex::ECMAScript);
    return pattern;
}

// U+2028 and U+2029 are matched as their UTF-8 bytes.
const std::regex& escape_pattern() {
    // An ordinary literal, not a raw one, because the UTF-8 bytes are written as hex escapes. The
    // four backslashes reach the expression as two, which match one.
    static const std::regex pattern("((\\\\)|(\")|(\\n)|(\\r)|(\xE2\x80\xA8)|(\xE2\x80\xA9))",
                                    std::regex::ECMAScript);
    return pattern;
}

// Entry i belongs to group i + 2 of escape_pattern: a line feed matches group 4 and takes entry 2,
// a backslash followed by the letter n.
constexpr std::array<std::string_view, 6> kEscapes = {"\\\\", "\\\"",    "\\n",
                                                      "\\r",  "\\u2028", "\\u2029"};

nlohmann::json qualities(const std::vector<std::uint16_t>& resolutions) {
    // Without this case an empty list would be written as [] instead of null.
    if (resolutions.empty()) {
        return nullptr;
    }
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < resolutions.size(); ++i) {
        // Resolutions 720 and 1080 give fastForward true, then false; a single one gives false.
        list.push_back(
            {{"resolution", resolutions[i]}, {"fastForward", i + 1 < resolutions.size()}});
    }
    return list;
}

nlohmann::json test_config(const zelto::pimpl::TestConfigStream& settings) {
    // The JSON library makes an object of this list because each element is a pair that starts
    // with a text; one element of another shape would turn the whole into an array.
    return {
        {"bufferingTimeout", settings.bufferingTimeout.value},
        {"durationLimit", settings.durationLimit.value},
        {"idleTimeBeforeNextResolution", settings.idleTimeBeforeNextResolution.value},
        {"minTimeBetweenResolutionsStarts", settings.minTimeBetweenResolutionsStarts.value},
        {"preloadingTimeout", settings.preloadingTimeout.value},
        {"skipPerformanceLimit", settings.skipPerformanceLimit.value},
    };
}

}  // namespace

std::string fillVideoId(std::string_view pageTemplate, std::string_view videoCode) {
    const std::array<std::string_view, 1> replacement = {videoCode};
    return replaceMatches(pageTemplate, video_id_pattern(), replacement, kFirstSelectingGroup);
}

std::string renderStreamPage(std::string_view scriptTemplate, const std::string& platform,
                             const std::string& engineVersion, const std::string& osName,
                             const std::string& osVersion, const std::string& uuid,
                             const zelto::pimpl::TestConfigStream& settings) {
    const nlohmann::json platformInfo = {{"engineVersion", engineVersion},
                                         {"osName", osName},
                                         {"osVersion", osVersion},
                                         {"platform", platform},
                                         {"uuid", uuid}};
    const nlohmann::json features = {{"handleEngineStorage", true}, {"handleReload", true}};
    // Owning strings, not views, since the compact texts are temporaries that must last until
    // replaceMatches has copied them.
    const std::array<std::string, 4> replacements = {
        utils::json::compact_text(platformInfo),
        utils::json::compact_text(features),
        utils::json::compact_text(qualities(settings.resolutions.value)),
        utils::json::compact_text(test_config(settings)),
    };
    // One pass over the template fills all four, and inserted text is not searched again: a
    // platform called "{{FEATURES}}" would stay as it is.
    return replaceMatches(scriptTemplate, script_pattern(), replacements, kFirstSelectingGroup);
}

std::string fillJsonPlaceholder(std::string_view storageTemplate, std::string_view json) {
    const std::array<std::string_view, 1> replacement = {json};
    return replaceMatches(storageTemplate, json_pattern(), replacement, kFirstSelectingGroup);
}

std::string toHtmlDataUrl(std::string_view html) {
    return "data:text/html;charset=UTF-8;base64," + utils::base64_encode(html);
}

std::string escapeJsString(std::string_view text) {
    // The matches are taken from the original text, so the added backslashes are not escaped in
    // turn: a"b becomes a\"b.
    return replaceMatches(text, escape_pattern(), kEscapes, kFirstSelectingGroup);
}

}  // namespace test_manager::web_stream
